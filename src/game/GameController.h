// One game from its start to its end: a new game or the saved one, the seed, each turn and its
// move record, play time, the save at the start of every turn, game over and both restarts.
// The rules play the move itself and call back here at fixed points.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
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
class ScoreSender;
}

namespace kolbrisk::shell {
class PlayerStats;
}

namespace kolbrisk::stats {
class StatsSender;
}

namespace kolbrisk::game {

class AdvanceController;
class Barrier;
class BarrierPoints;
class ScoreController;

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
    // Lays out the guided first game; none where no tutorial runs (tools, automatic play).
    std::function<void()> startTutorial;

    int turn = 0;
    bool debugTurn = false;
    // Whether each turn is saved; replays and self-play turn it off, they need no save file.
    bool saveGames = true;
    bool isGameOver = false;

    void Awake() override;
    void Update() override;

    void StartGame();
    void StartNewGame(std::optional<int32_t> seed = std::nullopt);
    void LoadSavedGame(const GameSave& gameSave);
    void InitSeed(std::optional<int32_t> seed);
    bool ShouldStartTutorial() const;
    void StartNewTurn(bool delayTileShow);
    void CreateNewTurnData(uint8_t tile1Idx, uint8_t tile2Idx);
    void UpdateTurnDataScore();
    void EndTurn(bool gameOver);
    void FinishedMergeAndDropPlayable();
    void Playing();
    void GameOver();
    void RestartGame();
    void RestartBoard();
    void SaveGame();

    int32_t Seed() const { return _seed; }
    const std::vector<TurnData>& TurnsData() const { return _turnsData; }
    float TotalPlayTimeSeconds() const { return _totalPlayTimeSeconds; }
    GameSaveFileManager& SaveFileManager() { return *_gameSaveFileManager; }

    // Called once the game has ended and its score is known (score, highest number).
    std::function<void(int score, int maxNumber)> onGameOver;

private:
    engine::Routine GameOverRoutine();
    engine::Routine RestartAfterGameOver();
    engine::Routine RestartDuringGame();

    int32_t _seed = 0;
    std::vector<TurnData> _turnsData;
    bool _startedTutorial = false;
    float _playTimeSeconds = 0;
    float _totalPlayTimeSeconds = 0;
    std::unique_ptr<GameSaveFileManager> _gameSaveFileManager;
    // The usage statistics, when the program has them.
    engine::Ref<stats::StatsSender> _statsSender;
};

}  // namespace kolbrisk::game
