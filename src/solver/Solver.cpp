// The solver's hooks into the turn cycle, its turn (wait, search, pick, play), the check of the
// prediction at the start of the next turn, and the record of every finished game.
#include "solver/Solver.h"

#include <chrono>
#include <string>

#include "core/RaisedTileDesignator.h"
#include "engine/DevPause.h"
#include "engine/Log.h"
#include "game/GameController.h"
#include "rules/AnimationSpeed.h"
#include "rules/Grid.h"
#include "rules/MoveController.h"
#include "solver/CoreBoard.h"
#include "solver/PredictionCheck.h"
#include "solver/StatisticsOff.h"
#include "solver/SwapsFinder.h"

namespace kolbrisk::solver {

namespace {

// Seeds differ from run to run; nothing that is replayed draws from this generator.
std::mt19937 TimeSeeded() {
    const auto now = std::chrono::system_clock::now().time_since_epoch().count();
    return std::mt19937(static_cast<std::mt19937::result_type>(now));
}

}  // namespace

void Solver::Awake() {
    _random = TimeSeeded();
}

// Switched off it leaves the factor to the player's setting.
void Solver::Start() {
    if (solverEnabled) {
        SetAnimationSpeed(animationSpeedup);
    }
}

void Solver::SetAnimationSpeed(float speed) {
    if (animationSpeed) {
        animationSpeed->speed = speed;
    }
}

void Solver::GameStarted(const core::GameCore& game) {
    if (!solverEnabled) {
        return;
    }
    SetAnimationSpeed(animationSpeedup);
    _swap.reset();
    // A new game restarts the strategy's draws.
    _strategy = Strategy::Create(strategy, game.Rules().height);
}

void Solver::TurnCancelled() {
    StopAllRoutines();
    _swap.reset();
}

int32_t Solver::NextSeed() {
    if (!randomSeed) {
        return seed;
    }
    // From 1: no game starts from seed 0 (core::Random::IsDeadSeed).
    return std::uniform_int_distribution<int32_t>(1, 2147483646)(_random);
}

void Solver::TurnStarting(const core::GameCore& game) {
    if (!solverEnabled) {
        return;
    }
    CompareGrid(game);
}

void Solver::TurnStarted(const core::GameCore&) {
    if (!solverEnabled) {
        return;
    }
    StartRoutine(TurnRoutine());
}

void Solver::GameOverShown(const core::GameCore& game) {
    if (!solverEnabled) {
        return;
    }
    const SolveResult result{game.Score(), game.MaxNumber(), game.Turn()};
    _results.Add(result);
    if (onGameResult) {
        onGameResult(result);
    }
    gameController->RestartGame();
}

const SwapResult& Solver::PickSwapResult(std::span<const SwapResult> swapResults) {
    return _strategy->Pick(swapResults);
}

engine::Routine Solver::TurnRoutine() {
    co_await engine::WaitForSeconds{0.1};
    co_await engine::WaitForSeconds{1 / animationSpeedup};
    ChooseSwap();
    const BoardTile& tile1 = _board.tiles[_swap->Tile1];
    const BoardTile& tile2 = _board.tiles[_swap->Tile2];
    // The swap's pictures move as fast as the merges that follow.
    moveController->Swap(grid->GetTileAtCell(tile1.x + tile1.y * grid->width),
                         grid->GetTileAtCell(tile2.x + tile2.y * grid->width),
                         1 / rules::AnimationSpeed::Of(animationSpeed));
}

void Solver::ChooseSwap() {
    const StatisticsOff statisticsOff(*raisedTileDesignator);
    const core::GameCore& game = gameController->Core();
    ReadBoard(game, _board);
    _state = ReadTurnState(game);
    _swap = PickSwapResult(swapsFinder->Find(_board, _state));
    const BoardTile& tile1 = _board.tiles[_swap->Tile1];
    const BoardTile& tile2 = _board.tiles[_swap->Tile2];
    if (tile1.x != tile2.x && tile1.y != tile2.y) {
        engine::Log("Illegal swap");
        engine::RequestDevPause();  // played all the same
    }
}

// Each prediction is checked once, at the start of the turn after its move.
void Solver::CompareGrid(const core::GameCore& game) {
    if (!_swap) {
        return;
    }
    if (const std::optional<WrongPrediction> wrong =
            CheckPrediction(game, game.Turn(), *_swap, _board, _state)) {
        if (onWrongPrediction) {
            onWrongPrediction(*wrong);
        }
        engine::RequestDevPause();
    }
    _swap.reset();
}

}  // namespace kolbrisk::solver
