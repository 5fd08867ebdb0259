// The search's promise: once it has searched a board of the game's shape, a search, and a
// strategy's pick among its results, allocate nothing. Measured on the boards of recorded games,
// read before the count starts.
#include <gtest/gtest.h>

#include <memory>
#include <span>
#include <string>
#include <vector>

#include "core/GameCore.h"
#include "verify/TurnRecord.h"
#include "core/RaisedTileDesignator.h"
#include "solver/CoreBoard.h"
#include "solver/Strategy.h"
#include "solver/SwapsFinder.h"
#include "support/CountingAllocator.h"
#include "support/TurnRecordFile.h"

namespace kolbrisk::solver {
namespace {

struct Turn {
    SolverBoard board;
    TurnState state;
};

// Every turn's board of a spread of recorded games, at rest before its move.
std::vector<Turn> RecordedTurns(size_t games) {
    const std::vector<verify::RecordedGame> record = test::TurnRecordGames();
    std::vector<Turn> turns;
    for (size_t i = 0; i < games && !record.empty(); ++i) {
        const verify::RecordedGame& g = record[i * record.size() / games];
        core::GameCore game;
        game.NewGame(g.seed);
        for (const auto& [i1, i2] : g.moves) {
            turns.push_back({ReadBoard(game), ReadTurnState(game)});
            game.Play(i1, i2);
        }
    }
    return turns;
}

// Warmed on one board, the finder meets every other board of sixty games, each searched and each
// result list folded by every strategy, without an allocation.
TEST(SwapsFinderAllocationTest, AWarmSearchAndPickAllocateNothingOnRecordedBoards) {
    const std::vector<Turn> turns = RecordedTurns(60);
    ASSERT_GT(turns.size(), 1000u);
    core::RaisedTileDesignator designator;
    SwapsFinder finder(designator);
    std::vector<std::unique_ptr<Strategy>> strategies;
    for (int number = 1; number <= 7; ++number) {
        strategies.push_back(Strategy::Create(number, turns[0].board.height));
    }
    finder.Find(turns[0].board, turns[0].state);

    size_t candidates = 0;
    const int64_t before = test::AllocationsOnThisThread();
    for (size_t i = 1; i < turns.size(); ++i) {
        const std::span<const SwapResult> results = finder.Find(turns[i].board, turns[i].state);
        candidates += results.size();
        if (!results.empty()) {
            for (const std::unique_ptr<Strategy>& strategy : strategies) {
                strategy->Pick(results);
            }
        }
    }
    EXPECT_EQ(test::AllocationsOnThisThread() - before, 0);
    EXPECT_GT(candidates, turns.size() * 50) << "the boards gave the search little to do";

    // The counter does count: a new finder's first search makes its room.
    SwapsFinder fresh(designator);
    const int64_t counted = test::AllocationsOnThisThread();
    fresh.Find(turns[0].board, turns[0].state);
    EXPECT_GT(test::AllocationsOnThisThread(), counted);
}

}  // namespace
}  // namespace kolbrisk::solver
