// Explaining a wrong prediction: each part of the turn the search leaves out, played as the game
// plays it, on a board where it changes the outcome; anything else is a fault.
#include "solver/PredictionCheck.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "BoardText.h"
#include "core/GameCore.h"
#include "core/RaisedTileDesignator.h"
#include "engine/Log.h"
#include "solver/CoreBoard.h"
#include "solver/Strategy.h"
#include "solver/SwapsFinder.h"

namespace kolbrisk::solver {
namespace {

using test::BoardFromRows;
using test::Dump;
using test::TileAt;

struct LeftOutCase {
    const char* name;
    int height;
    std::vector<std::string> rows;
    TurnState state;
    core::Cell tile1;
    core::Cell tile2;
    Modelling modelling;
    std::vector<std::string> searched;  // the board after the turn as the search plays it
    std::vector<std::string> modelled;  // and with the left-out part played
    MismatchCause cause;
};

TEST(PredictionCheckTest, EachLeftOutPartExplainsTheBoardItChanges) {
    // clang-format off
    const LeftOutCase cases[] = {
        // Three 2s make the 3 that advances; the fallen 3s make a 4, which after the shift is the
        // next advance and takes the fallen 2 away.
        {"advance shift", 3, {"...2", "332.", "221."},
         {.points = 6, .nextAdvanceAt = 3, .nextRemoveNumber = 1}, {2, 0}, {2, 1},
         {.advanceShifts = true},
         {"....", "....", "..42"}, {"....", "....", "..4."}, MismatchCause::AdvanceShift},
        // The two next tiles over full columns stay; the third falls beside them. Counted as
        // fallen too, the row's pattern is "+++" and raises the middle tile, not the fallen one.
        {"still next tiles", 2, {"..1", "11.", "231", "312"},
         {.points = 6, .nextAdvanceAt = 9, .nextRemoveNumber = 1}, {0, 0}, {1, 0},
         {.stillNextTilesFall = true},
         {"...", "..2", "231", "132"}, {"...", ".2.", "231", "132"},
         MismatchCause::StillNextTiles},
    };
    // clang-format on
    for (const LeftOutCase& c : cases) {
        const SolverBoard board = BoardFromRows(c.height, c.rows);
        const int tile1 = TileAt(board, c.tile1);
        const int tile2 = TileAt(board, c.tile2);
        core::RaisedTileDesignator designator;
        SwapsFinder finder(designator);
        EXPECT_EQ(finder.Simulate(board, c.state, tile1, tile2).DumpedGrid, Dump(c.searched))
            << c.name;
        finder.SetModelling(c.modelling);
        EXPECT_EQ(finder.Simulate(board, c.state, tile1, tile2).DumpedGrid, Dump(c.modelled))
            << c.name;

        WrongPrediction wrong{2, Dump(c.searched), Dump(c.modelled), board, c.state, tile1, tile2};
        EXPECT_EQ(ExplainMismatch(designator, wrong), c.cause) << c.name;
        wrong.actual = Dump({"....", "....", "1..."});
        EXPECT_EQ(ExplainMismatch(designator, wrong), MismatchCause::Fault) << c.name;
        wrong.actual = Dump(c.modelled);
        wrong.predicted = wrong.actual;  // not what the search predicts on this board
        EXPECT_EQ(ExplainMismatch(designator, wrong), MismatchCause::Fault) << c.name;
    }
}

// The one check self-play and the game screen's solver both make: a right prediction passes
// quietly, a wrong one is logged and handed back with what it was made from.
TEST(PredictionCheckTest, AWrongPredictionIsLoggedAndReturned) {
    core::GameCore game;
    game.NewGame(11);
    const SolverBoard board = ReadBoard(game);
    const TurnState state = ReadTurnState(game);
    core::RaisedTileDesignator designator;
    SwapsFinder finder(designator);
    SwapResult swap = Strategy::Create(6, board.height)->Pick(finder.Find(board, state));
    const BoardTile& tile1 = board.tiles[static_cast<size_t>(swap.Tile1)];
    const BoardTile& tile2 = board.tiles[static_cast<size_t>(swap.Tile2)];
    game.Play(tile1.x + tile1.y * board.width, tile2.x + tile2.y * board.width);
    ASSERT_FALSE(game.IsGameOver());

    engine::LogCapture log;
    EXPECT_EQ(CheckPrediction(game, 1, swap, board, state), std::nullopt);
    EXPECT_TRUE(log.Lines().empty());

    const std::string actual = swap.DumpedGrid;
    swap.DumpedGrid[0] = swap.DumpedGrid[0] == '.' ? '1' : '.';
    const std::optional<WrongPrediction> wrong = CheckPrediction(game, 4, swap, board, state);
    ASSERT_TRUE(wrong);
    EXPECT_EQ(wrong->turn, 4);
    EXPECT_EQ(wrong->predicted, swap.DumpedGrid);
    EXPECT_EQ(wrong->actual, actual);
    EXPECT_EQ(wrong->board.tiles.size(), board.tiles.size());
    EXPECT_EQ((std::vector<int>{wrong->tile1, wrong->tile2}),
              (std::vector<int>{swap.Tile1, swap.Tile2}));
    const std::vector<std::string> lines = {"Turn 4", "Wrong grid, should be:", swap.DumpedGrid};
    EXPECT_EQ(log.Lines(), lines);
}

}  // namespace
}  // namespace kolbrisk::solver
