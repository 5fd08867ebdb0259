// The game playing itself, for development: every turn the solver evaluates every candidate
// swap, lets the configured strategy choose one, plays it as a player's swap is played, and at
// the start of the next turn checks the real board against the prediction. At game over it keeps
// the result and restarts, so many games can be played unattended and strategies compared.
// Switched off (as for players) every hook returns at once.
#pragma once

#include "core/RaisedTileDesignator.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <random>
#include <span>
#include <vector>

#include "engine/Component.h"
#include "engine/Routine.h"
#include "game/TurnListener.h"
#include "solver/PredictionCheck.h"
#include "solver/SolveResults.h"
#include "solver/SolverGrid.h"
#include "solver/Strategy.h"
#include "solver/SwapResult.h"
#include "solver/TurnState.h"

namespace kolbrisk::rules {
class AnimationSpeed;
class Grid;
class MoveController;
}  // namespace kolbrisk::rules

namespace kolbrisk::game {
class GameController;
}  // namespace kolbrisk::game

namespace kolbrisk::solver {

class SwapsFinder;

class Solver : public engine::Component, public game::AutoPlayer {
public:
    // Settings.
    bool solverEnabled = false;
    float animationSpeedup = 1;  // the animation speed factor while the solver plays
    int32_t strategy = 1;        // 1 to 7
    int32_t seed = 1;            // the seed of every game while randomSeed is off
    bool randomSeed = false;     // a new seed for every game

    // Scene links.
    rules::Grid* grid = nullptr;
    SwapsFinder* swapsFinder = nullptr;
    game::GameController* gameController = nullptr;
    rules::MoveController* moveController = nullptr;
    core::RaisedTileDesignator* raisedTileDesignator = nullptr;
    rules::AnimationSpeed* animationSpeed = nullptr;

    // Told of each recorded result, before the next game starts; and of each wrong prediction.
    std::function<void(const SolveResult&)> onGameResult;
    std::function<void(const WrongPrediction&)> onWrongPrediction;

    void Awake() override;
    // The speed factor is set at scene start when the solver plays.
    void Start() override;

    // Hooks of the turn cycle, as the owner of the turn calls them.
    void GameStarted(const core::GameCore& game) override;
    // Drops the turn being chosen or played, and its prediction: the move is cancelled.
    void TurnCancelled() override;
    // Checks the last prediction against the core's board as the move left it.
    void TurnStarting(const core::GameCore& game) override;
    void TurnStarted(const core::GameCore& game) override;
    // Records the result and restarts.
    void GameOverShown(const core::GameCore& game) override;
    bool Playing() const override { return solverEnabled; }
    // The seed of a game started without one while the solver plays.
    int32_t NextSeed() override;

    const SwapResult& PickSwapResult(std::span<const SwapResult> swapResults);

    const SolveResults& Results() const { return _results; }
    std::vector<NumbersDistribution> GetHighestNumbersDistribution() const {
        return _results.GetHighestNumbersDistribution();
    }
    std::vector<ScoresDistribution> GetScoreDistribution() const {
        return _results.GetScoreDistribution();
    }
    std::vector<TurnsDistribution> GetTurnsDistribution() const {
        return _results.GetTurnsDistribution();
    }

private:
    engine::Routine TurnRoutine();
    void ChooseSwap();
    void CompareGrid(const core::GameCore& game);
    void SetAnimationSpeed(float speed);

    std::mt19937 _random;
    SolveResults _results;
    std::optional<SwapResult> _swap;
    std::unique_ptr<Strategy> _strategy;
    // What the current swap was chosen on, to explain a wrong prediction.
    SolverBoard _board;
    TurnState _state;
};

}  // namespace kolbrisk::solver
