// The solver's turn in steady state: once a game has warmed it up, reading the core's board,
// searching every swap and picking one allocate nothing, so a hint or a self-played turn never
// waits on the heap.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "core/GameCore.h"
#include "core/RaisedTileDesignator.h"
#include "solver/CoreBoard.h"
#include "solver/Strategy.h"
#include "solver/SwapsFinder.h"
#include "support/CountingAllocator.h"
#include "verify/TurnRecord.h"
#include "support/TurnRecordFile.h"

namespace kolbrisk::solver {
namespace {

std::vector<verify::RecordedGame> Record() {
    return test::TurnRecordGames();
}

struct Allocations {
    int64_t read = 0;
    int64_t find = 0;
    int64_t pick = 0;
    int64_t turns = 0;
};

// One whole game from `seed`, the solver choosing every move, with each step's allocations
// counted apart.
Allocations PlayThroughSolver(int strategyNumber, int32_t seed, SwapsFinder& finder,
                              SolverBoard& board, std::vector<std::pair<int, int>>& moves) {
    const std::unique_ptr<Strategy> strategy =
        Strategy::Create(strategyNumber, core::CoreRules{}.height);
    core::GameCore game;
    game.NewGame(seed);
    Allocations counted;
    moves.clear();
    while (!game.IsGameOver()) {
        int64_t before = test::AllocationsOnThisThread();
        ReadBoard(game, board);
        counted.read += test::AllocationsOnThisThread() - before;
        const TurnState state = ReadTurnState(game);

        before = test::AllocationsOnThisThread();
        const std::span<const SwapResult> results = finder.Find(board, state);
        counted.find += test::AllocationsOnThisThread() - before;

        before = test::AllocationsOnThisThread();
        const SwapResult& swap = strategy->Pick(results);
        counted.pick += test::AllocationsOnThisThread() - before;

        const BoardTile& tile1 = board.tiles[static_cast<size_t>(swap.Tile1)];
        const BoardTile& tile2 = board.tiles[static_cast<size_t>(swap.Tile2)];
        const int from = tile1.x + tile1.y * board.width;
        const int to = tile2.x + tile2.y * board.width;
        moves.emplace_back(from, to);
        game.Play(from, to);
        counted.turns += 1;
    }
    return counted;
}

TEST(SolverAllocationTest, AWarmTurnReadsSearchesAndPicksWithoutAllocating) {
    const std::vector<verify::RecordedGame> record = Record();
    // The longest game a strategy played: many turns, high numbers, wide dumps.
    const verify::RecordedGame* longest = nullptr;
    for (const verify::RecordedGame& g : record) {
        if (g.player >= 1 && (!longest || g.moves.size() > longest->moves.size())) {
            longest = &g;
        }
    }
    ASSERT_NE(longest, nullptr);
    ASSERT_GT(longest->moves.size(), 100u);

    // The bitboard, and the solver grid that plays what the bitboard does not.
    for (bool plain : {false, true}) {
        SCOPED_TRACE(plain ? "solver grid" : "bitboard");
        core::RaisedTileDesignator designator;
        SwapsFinder finder(designator);
        finder.SetPlainSimulation(plain);
        SolverBoard board;
        std::vector<std::pair<int, int>> warmMoves;
        std::vector<std::pair<int, int>> moves;
        const Allocations warmUp =
            PlayThroughSolver(longest->player, longest->seed, finder, board, warmMoves);
        const Allocations warm =
            PlayThroughSolver(longest->player, longest->seed, finder, board, moves);

        EXPECT_EQ(moves, warmMoves);  // the same game, so every list has already reached its size
        EXPECT_EQ(warm.turns, static_cast<int64_t>(longest->moves.size()));
        const double turns = static_cast<double>(warm.turns);
        EXPECT_EQ(warm.read, 0) << "per turn " << static_cast<double>(warm.read) / turns;
        EXPECT_EQ(warm.find, 0) << "per turn " << static_cast<double>(warm.find) / turns;
        EXPECT_EQ(warm.pick, 0) << "per turn " << static_cast<double>(warm.pick) / turns;
        // The counter does count: the first game grew the lists.
        EXPECT_GT(warmUp.read + warmUp.find, 0);
    }
}

}  // namespace
}  // namespace kolbrisk::solver
