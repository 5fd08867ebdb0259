// The bitboard turn against the plain simulation on the solver grid, which it must match field
// for field: random boards of many shapes, at rest or with lines, gaps and floating tiles, numbers
// of one and two digits, and every kind of turn state.
#include "solver/BitBoardTurn.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <span>
#include <vector>

#include "core/RaisedTileDesignator.h"
#include "solver/SwapsFinder.h"

namespace kolbrisk::solver {
namespace {

struct Draw {
    std::mt19937 random;
    int operator()(int from, int to) {  // inclusive
        return from + static_cast<int>(random() % static_cast<uint32_t>(to - from + 1));
    }
};

// `lowest` is set to the lowest number the board may hold.
SolverBoard RandomBoard(Draw& draw, int& lowest) {
    SolverBoard board;
    do {
        board.width = draw(3, 8);
        board.height = draw(2, 7);
        board.nextTilesHeight = draw(0, 2);
    } while (board.width * (board.height + board.nextTilesHeight) > 64);
    const bool atRest = draw(0, 1) == 0;
    lowest = draw(0, 3) == 0 ? 8 : 1;  // sometimes numbers of two digits
    std::vector<std::vector<int>> numbers(board.width, std::vector<int>(board.height, 0));
    for (int x = 0; x < board.width; ++x) {
        const int top = draw(0, board.height);
        for (int y = 0; y < top; ++y) {
            if (!atRest && draw(0, 5) == 0) {
                continue;  // a gap under a floating tile
            }
            int& n = numbers[x][y];
            do {
                n = draw(lowest, lowest + 3);
            } while (atRest && ((x >= 2 && numbers[x - 1][y] == n && numbers[x - 2][y] == n) ||
                                (y >= 2 && numbers[x][y - 1] == n && numbers[x][y - 2] == n)));
            board.tiles.push_back({x, y, n, false});
        }
    }
    for (int x = 0; x < board.width; ++x) {
        for (int y = board.height; y < board.height + board.nextTilesHeight; ++y) {
            if (draw(0, 2) == 0) {
                board.tiles.push_back({x, y, draw(lowest, lowest + 3), true});
            }
        }
    }
    std::shuffle(board.tiles.begin(), board.tiles.end(), draw.random);  // list order is free
    return board;
}

TurnState RandomState(Draw& draw, int lowest) {
    TurnState state;
    state.barriers = draw(0, 4) == 0 ? 1 : 0;
    state.points = draw(3, 6);
    state.filledPoints = draw(0, state.points - 1);
    state.nextAdvanceAt = lowest + draw(1, 5);
    state.nextRemoveNumber = draw(0, 5) == 0 ? state.nextAdvanceAt : lowest + draw(0, 2);
    return state;
}

TEST(BitBoardTurnTest, PlaysEveryCandidateExactlyAsTheSolverGridDoes) {
    Draw draw{std::mt19937(77)};
    core::RaisedTileDesignator designator;
    SwapsFinder plain(designator);
    plain.SetPlainSimulation(true);
    SwapsFinder fast(designator);
    size_t candidates = 0;
    int merges = 0;
    for (int i = 0; i < 400; ++i) {
        int lowest = 0;
        const SolverBoard board = RandomBoard(draw, lowest);
        ASSERT_TRUE(BitBoardTurn::Fits(board));
        const TurnState state = RandomState(draw, lowest);
        std::span<const SwapResult> expected = plain.Find(board, state);
        std::span<const SwapResult> actual = fast.Find(board, state);
        ASSERT_EQ(actual.size(), expected.size()) << "board " << i;
        for (size_t k = 0; k < expected.size(); ++k) {
            ASSERT_EQ(actual[k], expected[k]) << "board " << i << ", candidate " << k << "\n"
                                              << SolverGrid(board).DumpAsString();
            merges += expected[k].ComboMultiplier1 + expected[k].ComboMultiplier2;
        }
        candidates += expected.size();
    }
    EXPECT_GT(candidates, 10000u);
    EXPECT_GT(merges, static_cast<int>(candidates / 2));  // the boards cascade, not just sit
}

TEST(BitBoardTurnTest, BoardsItCannotHoldAreLeftToTheSolverGrid) {
    EXPECT_TRUE(BitBoardTurn::Fits({6, 7, 2, {{0, 0, 1, false}, {5, 8, 3, true}}}));
    EXPECT_FALSE(BitBoardTurn::Fits({8, 7, 2, {}}));                  // 72 cells
    EXPECT_FALSE(BitBoardTurn::Fits({6, 7, 2, {{6, 0, 1, false}}}));  // outside the grid
    EXPECT_FALSE(BitBoardTurn::Fits({6, 7, 2, {{0, 0, 1, false}, {1, 0, 99999, false}}}));

    // The same search either way.
    SolverBoard wide{8, 7, 2, {}};
    for (int x = 0; x < 8; ++x) {
        wide.tiles.push_back({x, 0, 1 + x % 2, false});
        wide.tiles.push_back({x, 1, 2 - x % 2, false});
    }
    wide.tiles.push_back({3, 2, 1, false});
    core::RaisedTileDesignator designator;
    SwapsFinder finder(designator);
    std::span<const SwapResult> results = finder.Find(wide, {.points = 6, .nextAdvanceAt = 6});
    ASSERT_FALSE(results.empty());
    const SwapResult* merging = nullptr;
    for (const SwapResult& r : results) {
        merging = r.ComboMultiplier1 > 0 && !merging ? &r : merging;
    }
    ASSERT_NE(merging, nullptr);
}

}  // namespace
}  // namespace kolbrisk::solver
