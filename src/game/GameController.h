// One game from its start to its end, and the owner of every turn: it holds the game core, takes
// each move (the player's drag, the solver's swap, the tutorial's), has the core play it, has the
// screen show the turn's events, tells the listeners, and opens the board again. Besides: the
// seed, play time, keeping each move (the save and the records) the moment the core has played
// it, game over and both restarts.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <random>
#include <span>
#include <string_view>
#include <vector>

#include "core/GameCore.h"
#include "core/GameSave.h"
#include "core/TileSave.h"
#include "core/TurnData.h"
#include "engine/Component.h"
#include "engine/Node.h"
#include "engine/Routine.h"
#include "game/GameOverView.h"
#include "game/GameSaveFileManager.h"
#include "game/TurnListener.h"
#include "rules/TurnOwner.h"

namespace kolbrisk::rules {
class AnimationSpeed;
class Grid;
class MoveController;
class SpawnController;
}  // namespace kolbrisk::rules

namespace kolbrisk::shell {
class AudioController;
class PlayerStats;
}  // namespace kolbrisk::shell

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
class TurnPlayback;
class TutorialController;

class GameController : public engine::Component, public rules::TurnOwner {
public:
    // Scene links.
    rules::Grid* grid = nullptr;
    rules::SpawnController* spawnController = nullptr;
    Barrier* barrier = nullptr;
    BarrierPoints* barrierPoints = nullptr;
    ScoreController* scoreController = nullptr;
    rules::MoveController* moveController = nullptr;
    TurnPlayback* turnPlayback = nullptr;
    rules::AnimationSpeed* animationSpeed = nullptr;
    shell::PlayerStats* playerStats = nullptr;
    // None where no tutorial runs (replays, automatic play).
    TutorialController* tutorialController = nullptr;
    // None where the board keeps its built place (headless tools).
    ScreenPositioner* screenPositioner = nullptr;
    GameOverView* gameOverPanel = nullptr;
    TopHeader* topHeader = nullptr;
    // None where no one can open it (headless tools).
    RestartDialog* restartDialog = nullptr;
    // Shows an interstitial before a restart when one is due; none outside the app.
    ads::InterstitialAdDisplayer* interstitialAdDisplayer = nullptr;
    // The game playing itself for development; null where the scene has none.
    AutoPlayer* autoPlayer = nullptr;
    // Told of every game and turn, in this order (the solver, the statistics, the score client,
    // each where the screen has it).
    std::vector<TurnListener*> listeners;
    // The rules every game of this screen is played with (scene settings).
    core::CoreRules rules;

    bool debugTurn = false;
    // Whether each turn is saved; replays and self-play turn it off, they need no save file.
    bool saveGames = true;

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
    // Whether the daily game being played is practice: begun after the day's result was in.
    bool DailyPractice() const { return _dailyPractice; }
    // The score a challenge game has to beat; none for any other game.
    std::optional<int> ScoreToBeat() const { return _scoreToBeat; }
    void StartNewGame(std::optional<int32_t> seed = std::nullopt);
    void LoadSavedGame(const core::GameSave& gameSave);
    int32_t InitSeed(std::optional<int32_t> seed);
    bool ShouldStartTutorial() const;
    // The solver plays the game (self-play, the game's --solver switch).
    bool AutomaticPlay() const;
    void StartNewTurn(bool delayTileShow);
    // Takes a move: the swap of the tiles at two cell indices (x + y × width), shown over
    // `swapSeconds`. The board takes no other until the turn has been shown to its end. Throws
    // std::logic_error while a turn is still shown, std::invalid_argument for an illegal move.
    void PlayMove(int index1, int index2, double swapSeconds) override;
    int CellIndex(int x, int y) const override { return _core->Cells().Index(x, y); }
    // Whether the board waits for a move; false while a turn is shown, at game over and before
    // a game has started.
    bool WaitingForMove() const { return _state == TurnState::WaitingForMove; }
    bool IsGameOver() const { return _state == TurnState::Over; }
    // Whether a move's turn is being shown, from its swap to its last event.
    bool ShowingTurn() const {
        return _state == TurnState::Swapping || _state == TurnState::Playing;
    }
    // Whether the turn's events after the swap are being shown: merges, falls, drops, score.
    bool ShowingEvents() const { return _state == TurnState::Playing; }
    // Turns the screen has opened since the game started or was restored. The core opens the
    // next turn as it plays a move; the screen only once it has shown the move.
    int Turn() const {
        return ShowingTurn() && !_core->IsGameOver() ? _core->Turn() - 1 : _core->Turn();
    }
    // The game being played; the tutorial sets its scripted boards through it.
    const core::GameCore& Core() const { return *_core; }
    // The tutorial's boards are set, not drawn: they go through here so that the game itself
    // stays the one that changes the core.
    void StartScripted(int32_t seed, std::span<const core::TileSave> tiles);
    void AddScriptedTiles(std::span<const core::TileSave> tiles);
    void Playing() override;
    void GameOver();
    void RestartGame();
    void RestartBoard();
    // A tap on the board while a turn is shown skips the rest of its animations: the board shows
    // the settled turn at once and the next turn opens.
    void SkipPlayback() override;
    // Drops everything the screen still plays of this game (a move in flight with its merges,
    // score, advance and drops, the solver's turn, the game-over sequence), so none of it runs
    // on into a new game or reaches the save. The board stays blocked until a turn opens it.
    void StopPlayback();
    void SaveGame();

    int32_t Seed() const { return _core->Seed(); }
    const std::vector<core::TurnData>& TurnsData() const { return _core->Turns(); }
    float TotalPlayTimeSeconds() const { return _totalPlayTimeSeconds; }
    GameSaveFileManager& SaveFileManager() { return *_gameSaveFileManager; }

private:
    enum class TurnState { NoGame, WaitingForMove, Swapping, Playing, Over };

    bool TutorialRunning() const;
    // The one place the board is opened to moves or closed to them.
    void SetInputOpen(bool open);
    void ApplyPlayerSpeed();
    engine::Routine TurnRoutine(int index1, int index2, double swapSeconds);
    void KeepTurn();
    // Queues the finished game, counts it, raises the records, ends the daily game and deletes
    // the save, once per game.
    void KeepGameEnd();
    void EndTurn();
    template <typename Call>
    void Tell(Call call);
    engine::Routine GameOverRoutine();
    engine::Routine RestartAfterGameOver();
    engine::Routine RestartDuringGame();

    shell::AudioController* _audioController = nullptr;
    std::optional<core::GameCore> _core;
    // Fresh seeds for games started without one; never replayed.
    std::mt19937 _seedRandom;
    // The turn being shown, copied from the core so that its lists keep their room.
    core::TurnEvents _turn;
    TurnState _state = TurnState::NoGame;
    engine::RoutineHandle _turnRoutine;
    bool _startedTutorial = false;
    float _playTimeSeconds = 0;
    float _totalPlayTimeSeconds = 0;
    std::unique_ptr<GameSaveFileManager> _gameSaveFileManager;
    engine::RoutineHandle _gameOverSequence;
    bool _gameEndKept = false;
    GameSaveFileManager::BoardSettings _board;
    // Every game of a daily or a challenge scene starts from this seed.
    std::optional<int32_t> _fixedSeed;
    bool _daily = false;
    bool _dailyPractice = false;
    std::optional<int> _scoreToBeat;

    void PlayFixedSeed(int32_t seed, std::string_view slot);
    // Says on the board which game `seed` starts, and which best it is measured by.
    void ShowGameKind(int32_t seed);
};

}  // namespace kolbrisk::game
