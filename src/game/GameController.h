// One game from its start to its end: a new game or the saved one, the seed, each turn and its
// move record, play time, the save at the start of every turn, game over and both restarts.
// The rules play the move itself and call back here at fixed points.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/Component.h"
#include "engine/Node.h"
#include "engine/Routine.h"
#include "game/GameSave.h"
#include "game/GameSaveFileManager.h"
#include "game/TurnData.h"

namespace kolbrisk::rules {
class Grid;
class MergeController;
class MoveController;
class SpawnController;
}  // namespace kolbrisk::rules

namespace kolbrisk::scores {
class GameOverPanel;
class ScoreSender;
}  // namespace kolbrisk::scores

namespace kolbrisk::shell {
class AudioController;
class PlayerStats;
}  // namespace kolbrisk::shell

namespace kolbrisk::stats {
class StatsSender;
}

namespace kolbrisk::solver {
class Solver;
}

namespace kolbrisk::ads {
class InterstitialAdDisplayer;
}

namespace kolbrisk::game {

class AdvanceController;
class Barrier;
class BarrierPoints;
class RestartDialog;
class ScoreController;
class ScreenPositioner;
class TopHeader;
class TutorialController;

class GameController : public engine::Component {
public:
    // Scene links.
    rules::Grid* grid = nullptr;
    rules::SpawnController* spawnController = nullptr;
    Barrier* barrier = nullptr;
    BarrierPoints* barrierPoints = nullptr;
    ScoreController* scoreController = nullptr;
    rules::MoveController* moveController = nullptr;
    rules::MergeController* mergeController = nullptr;
    AdvanceController* advanceController = nullptr;
    shell::PlayerStats* playerStats = nullptr;
    // Submits the finished game; none where nothing is sent (headless tools).
    scores::ScoreSender* scoreSender = nullptr;
    // None where no tutorial runs (replays, automatic play).
    TutorialController* tutorialController = nullptr;
    // None where the board keeps its built place (headless tools).
    ScreenPositioner* screenPositioner = nullptr;
    scores::GameOverPanel* gameOverPanel = nullptr;
    TopHeader* topHeader = nullptr;
    // None where no one can open it (headless tools).
    RestartDialog* restartDialog = nullptr;
    // Shows an interstitial before a restart when one is due; none outside the app.
    ads::InterstitialAdDisplayer* interstitialAdDisplayer = nullptr;
    // The game playing itself for development; null where the scene has no solver.
    solver::Solver* solver = nullptr;

    int turn = 0;
    bool debugTurn = false;
    // Whether each turn is saved; replays and self-play turn it off, they need no save file.
    bool saveGames = true;
    bool isGameOver = false;

    void Awake() override;
    void Update() override;

    void StartGame();
    // Makes this scene's games daily games on `seed`: saved in the daily slot, resumed from it
    // when it holds a game of that seed, and every new game (restarts too) on that seed. Called
    // before StartGame.
    void PlayDaily(int32_t seed);
    // The same for a challenge by link: the shared game's seed and the score it made, in the
    // challenge's own slot.
    void PlayChallenge(int32_t seed, int scoreToBeat);
    std::optional<int32_t> DailySeed() const {
        return _daily ? _fixedSeed : std::nullopt;
    }
    // The score a challenge game has to beat; none for any other game.
    std::optional<int> ScoreToBeat() const { return _scoreToBeat; }
    void StartNewGame(std::optional<int32_t> seed = std::nullopt);
    void LoadSavedGame(const GameSave& gameSave);
    void InitSeed(std::optional<int32_t> seed);
    bool ShouldStartTutorial() const;
    // The solver plays the game (self-play, the game's --solver switch).
    bool AutomaticPlay() const;
    void StartNewTurn(bool delayTileShow);
    void CreateNewTurnData(uint8_t tile1Idx, uint8_t tile2Idx);
    void UpdateTurnDataScore();
    void EndTurn(bool gameOver);
    void FinishedMergeAndDropPlayable();
    void Playing();
    void GameOver();
    void RestartGame();
    void RestartBoard();
    // Drops everything the screen still plays of this game (a move in flight with its merges,
    // score, advance and drops, the solver's turn, the game-over sequence), so none of it runs
    // on into a new game or reaches the save. The board stays blocked until a turn opens it.
    void StopPlayback();
    void SaveGame();

    int32_t Seed() const { return _seed; }
    const std::vector<TurnData>& TurnsData() const { return _turnsData; }
    float TotalPlayTimeSeconds() const { return _totalPlayTimeSeconds; }
    GameSaveFileManager& SaveFileManager() { return *_gameSaveFileManager; }

private:
    bool TutorialRunning() const;
    engine::Routine GameOverRoutine();
    engine::Routine RestartAfterGameOver();
    engine::Routine RestartDuringGame();

    shell::AudioController* _audioController = nullptr;
    int32_t _seed = 0;
    std::vector<TurnData> _turnsData;
    bool _startedTutorial = false;
    float _playTimeSeconds = 0;
    float _totalPlayTimeSeconds = 0;
    std::unique_ptr<GameSaveFileManager> _gameSaveFileManager;
    engine::RoutineHandle _gameOverSequence;
    GameSaveFileManager::BoardSettings _board;
    // Every game of a daily or a challenge scene starts from this seed.
    std::optional<int32_t> _fixedSeed;
    bool _daily = false;
    std::optional<int> _scoreToBeat;

    void PlayFixedSeed(int32_t seed, std::string_view slot);
    // The usage statistics, when the program has them.
    engine::Ref<stats::StatsSender> _statsSender;
};

}  // namespace kolbrisk::game
