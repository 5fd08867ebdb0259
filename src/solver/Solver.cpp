// The solver's hooks into the turn cycle, its turn (wait, search, pick, play), the check of the
// prediction at the start of the next turn, and the record of every finished game.
#include "solver/Solver.h"

#include <chrono>
#include <string>

#include "engine/DevPause.h"
#include "engine/Log.h"
#include "game/GameController.h"
#include "game/ScoreController.h"
#include "rules/AnimationSpeed.h"
#include "rules/Grid.h"
#include "rules/MoveController.h"
#include "rules/RaisedTileDesignator.h"
#include "solver/LiveBoard.h"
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

void Solver::Start() {
    SetAnimationSpeed(animationSpeedup);
}

void Solver::SetAnimationSpeed(float speed) {
    rules::AnimationSpeed* target =
        animationSpeed ? animationSpeed : rules::AnimationSpeed::instance;
    if (target) {
        target->speed = speed;
    }
}

void Solver::GameStarted() {
    if (!solverEnabled) {
        return;
    }
    SetAnimationSpeed(animationSpeedup);
    _swap.reset();
    _strategy = Strategy::Create(strategy);  // a new game restarts the strategy's draws
}

int32_t Solver::GetSeed() {
    if (!randomSeed) {
        return seed;
    }
    // From 1: no game starts from seed 0 (rules::GameRandom::IsDeadSeed).
    return std::uniform_int_distribution<int32_t>(1, 2147483646)(_random);
}

void Solver::OnNewTurnBefore() {
    if (!solverEnabled) {
        return;
    }
    CompareGrid();
}

void Solver::OnNewTurnStarted() {
    if (!solverEnabled) {
        return;
    }
    StartRoutine(TurnRoutine());
}

void Solver::OnGameOver() {
    if (!solverEnabled) {
        return;
    }
    const SolveResult result{scoreController->score, grid->GetMaxNumber(), gameController->turn};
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
    rules::Tile* tile1 = LiveTile(*grid, _swap->Tile1);
    rules::Tile* tile2 = LiveTile(*grid, _swap->Tile2);
    // The swap's pictures move as fast as the merges that follow.
    const engine::RoutineHandle swap =
        moveController->Swap(tile1, tile2, 1 / rules::AnimationSpeed::Speed());
    co_await swap;
}

void Solver::ChooseSwap() {
    const StatisticsOff statisticsOff(*raisedTileDesignator);
    _board = ReadBoard(*grid);
    _state = ReadTurnState(*barrier, *barrierPoints, *advanceController);
    _swap = PickSwapResult(swapsFinder->Find(_board, _state));
    const BoardTile& tile1 = _board.tiles[_swap->Tile1];
    const BoardTile& tile2 = _board.tiles[_swap->Tile2];
    if (tile1.x != tile2.x && tile1.y != tile2.y) {
        engine::Log("Illegal swap");
        engine::RequestDevPause();  // played all the same
    }
}

// Each prediction is checked once, at the start of the turn after its move.
void Solver::CompareGrid() {
    if (!_swap) {
        return;
    }
    const std::string actual = SolverGrid(ReadBoard(*grid)).DumpAsString();
    if (actual != _swap->DumpedGrid) {
        engine::Log("Turn " + std::to_string(gameController->turn));
        engine::Log("Wrong grid, should be:");
        engine::Log(_swap->DumpedGrid);
        if (onWrongPrediction) {
            onWrongPrediction({gameController->turn, _swap->DumpedGrid, actual, _board, _state,
                               _swap->Tile1, _swap->Tile2});
        }
        engine::RequestDevPause();
    }
    _swap.reset();
}

}  // namespace kolbrisk::solver
