#include "solver/HintFinder.h"

#include "solver/CoreBoard.h"
#include "solver/LiveBoard.h"
#include "solver/StatisticsOff.h"
#include "solver/Strategy.h"
#include "solver/SwapsFinder.h"

namespace kolbrisk::solver {

std::optional<std::pair<rules::Tile*, rules::Tile*>> FindHint(SwapsFinder& swapsFinder,
                                                              const LiveGame& game, int strategy) {
    const StatisticsOff statisticsOff(game.raisedTileDesignator);
    const SolverBoard board = ReadBoard(game.core);
    const std::unique_ptr<Strategy> rule = Strategy::Create(strategy, board.height);
    const TurnState state = ReadTurnState(game.core);
    const std::span<const SwapResult> candidates = swapsFinder.Find(board, state);
    if (candidates.empty()) {
        return std::nullopt;
    }
    const SwapResult& best = rule->Pick(candidates);
    rules::Tile* tile1 = LiveTile(game.grid, best.Tile1);
    rules::Tile* tile2 = LiveTile(game.grid, best.Tile2);
    if (!tile1 || !tile2) {
        return std::nullopt;
    }
    return std::pair{tile1, tile2};
}

}  // namespace kolbrisk::solver
