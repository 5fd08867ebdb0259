// Each candidate swap is played through the whole turn on the copy: merges and cascades, the
// barrier that stops the drop, the drop phase with its preferences, advances and lost tiles.
#include "solver/SwapsFinder.h"

#include <gtest/gtest.h>

#include <array>
#include <span>
#include <string>
#include <vector>

#include "BoardText.h"
#include "engine/Log.h"

namespace kolbrisk::solver {
namespace {

using test::BoardFromRows;
using test::Dump;
using test::TileAt;

const SwapResult* ResultFor(std::span<const SwapResult> results, const SolverBoard& board,
                            core::Cell tile1, core::Cell tile2) {
    for (const SwapResult& r : results) {
        if (r.Tile1 == TileAt(board, tile1) && r.Tile2 == TileAt(board, tile2)) {
            return &r;
        }
    }
    return nullptr;
}

// A swap of 1 and 2 in the right column makes three 2s; the raised 3 at the swapped cell then
// completes three 3s once the column above the merged 2s has fallen.
const std::vector<std::string> CASCADE = {"332", "221"};
const std::vector<std::string> CASCADE_WITH_NEXT = {"3..", "332", "221"};
// The swap makes three 2s once; the next 3 then lands beside the raised 3.
const std::vector<std::string> SINGLE_WITH_NEXT = {"..3", ".2.", "212"};
// Two 3s swapped make nothing; the dropped 3 completes the row in the drop phase.
const std::vector<std::string> DROP_LINE = {"3..", "...", ".33"};

struct Scores {
    int comboMultiplier1;
    int score1;
    int comboMultiplier2;
    int score2;
};

// Every board of the table is three columns wide.
struct Shape {
    int maxHeight;
    std::array<int, 3> heights;
    int remainingTiles;
};

struct SwapCase {
    const char* name;
    int height;
    std::vector<std::string> rows;
    TurnState state;
    core::Cell tile1;
    core::Cell tile2;
    Scores scores;
    Shape shape;
    std::vector<std::string> dump;
};

TEST(SwapsFinderTest, SimulatesTheWholeTurnOfACandidate) {
    // clang-format off
    const SwapCase cases[] = {
        {"two-step cascade",
         2, CASCADE, {.points = 6}, {2, 0}, {2, 1},
         {2, 30, 0, 0}, {1, {0, 0, 2}, 2}, {"..1", "..4"}},
        {"the same cascade from the other tile",
         2, CASCADE, {.points = 6}, {2, 1}, {2, 0},
         {2, 30, 0, 0}, {1, {0, 0, 2}, 2}, {"..1", "..4"}},
        {"no barrier: the next tile drops",
         2, CASCADE_WITH_NEXT, {.filledPoints = 3, .points = 6}, {2, 0}, {2, 1},
         {2, 30, 0, 0}, {1, {1, 0, 2}, 3}, {"...", "..1", "3.4"}},
        {"standing barrier: next tiles stay and are not counted",
         2, CASCADE_WITH_NEXT, {.barriers = 1, .points = 6}, {2, 0}, {2, 1},
         {2, 30, 0, 0}, {1, {0, 0, 2}, 2}, {"3..", "..1", "..4"}},
        {"combo fills the row: the raised barrier stops the drop",
         2, CASCADE_WITH_NEXT, {.filledPoints = 3, .points = 5}, {2, 0}, {2, 1},
         {2, 30, 0, 0}, {1, {0, 0, 2}, 2}, {"3..", "..1", "..4"}},
        {"a single merge raises no barrier however full the row",
         2, SINGLE_WITH_NEXT, {.filledPoints = 4, .points = 5}, {1, 0}, {1, 1},
         {1, 6, 0, 0}, {1, {0, 2, 1}, 3}, {"...", ".1.", ".33"}},
        {"same numbers swapped: nothing in the swap phase",
         1, DROP_LINE, {.points = 6}, {1, 0}, {2, 0},
         {0, 0, 1, 9}, {0, {0, 0, 1}, 1}, {"...", "...", "..4"}},
        {"swapped tiles stay preferred into the drop phase",
         1, DROP_LINE, {.points = 6}, {2, 0}, {1, 0},
         {0, 0, 1, 9}, {0, {0, 1, 0}, 1}, {"...", "...", ".4."}},
        {"a next tile above a full column stays and counts",
         2, {"3..", "21.", "123"}, {.points = 6}, {1, 0}, {2, 0},
         {0, 0, 0, 0}, {2, {3, 2, 1}, 6}, {"3..", "21.", "132"}},
        {"advance removes every tile of the number, next tiles too, and pays nothing here",
         2, {"1..", ".2.", "212"}, {.points = 6, .nextAdvanceAt = 3, .nextRemoveNumber = 1},
         {1, 0}, {1, 1},
         {1, 6, 0, 0}, {0, {0, 1, 0}, 1}, {"...", "...", ".3."}},
    };
    // clang-format on
    for (const SwapCase& c : cases) {
        core::RaisedTileDesignator designator;
        SwapsFinder finder(designator);
        SolverBoard board = BoardFromRows(c.height, c.rows);
        std::span<const SwapResult> results = finder.Find(board, c.state);
        const SwapResult* r = ResultFor(results, board, c.tile1, c.tile2);
        ASSERT_NE(r, nullptr) << c.name;
        EXPECT_EQ(r->ComboMultiplier1, c.scores.comboMultiplier1) << c.name;
        EXPECT_EQ(r->Score1, c.scores.score1) << c.name;
        EXPECT_EQ(r->ComboMultiplier2, c.scores.comboMultiplier2) << c.name;
        EXPECT_EQ(r->Score2, c.scores.score2) << c.name;
        EXPECT_EQ(r->MaxHeight, c.shape.maxHeight) << c.name;
        EXPECT_EQ(r->Heights, std::vector<int>(c.shape.heights.begin(), c.shape.heights.end()))
            << c.name;
        EXPECT_EQ(r->RemainingTiles, c.shape.remainingTiles) << c.name;
        EXPECT_EQ(r->DumpedGrid, Dump(c.dump)) << c.name;
    }
}

TEST(SwapsFinderTest, NoTwoBoardTilesInALineGivesNoCandidate) {
    // The next tiles share rows and a column with each other and with the board tile, but never
    // take part in a swap.
    core::RaisedTileDesignator designator;
    SwapsFinder finder(designator);
    EXPECT_TRUE(finder.Find(BoardFromRows(3, {"111", "...", "...", "..2"}), {.points = 6}).empty());
}

TEST(SwapsFinderTest, EveryOrderedPairOfALineIsACandidateInCellOrder) {
    SolverBoard board = BoardFromRows(2, {"5.", "34", "12"});
    std::reverse(board.tiles.begin(), board.tiles.end());  // results name tiles by list index
    core::RaisedTileDesignator designator;
    SwapsFinder finder(designator);
    std::span<const SwapResult> results = finder.Find(board, {.points = 6});

    std::vector<std::pair<core::Cell, core::Cell>> expected = {
        {{0, 0}, {1, 0}}, {{0, 0}, {0, 1}}, {{1, 0}, {0, 0}}, {{1, 0}, {1, 1}},
        {{0, 1}, {0, 0}}, {{0, 1}, {1, 1}}, {{1, 1}, {1, 0}}, {{1, 1}, {0, 1}},
    };
    ASSERT_EQ(results.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(results[i].Tile1, TileAt(board, expected[i].first)) << i;
        EXPECT_EQ(results[i].Tile2, TileAt(board, expected[i].second)) << i;
    }
}

TEST(SwapsFinderTest, CandidatesDoNotDependOnEachOtherAndTheGridIsBackAfterEach) {
    // Merges, an advance, board drops and a next-tile drop on every side of this board.
    const SolverBoard board = BoardFromRows(4, {"2.13", "3121", "1212", "2321", "3132", "1213"});
    const TurnState state = {
        .filledPoints = 1, .points = 4, .nextAdvanceAt = 4, .nextRemoveNumber = 1};
    for (bool plain : {true, false}) {
        core::RaisedTileDesignator designator;
        SwapsFinder finder(designator);
        finder.SetPlainSimulation(plain);
        std::span<const SwapResult> found = finder.Find(board, state);
        const std::vector<SwapResult> first(found.begin(), found.end());
        ASSERT_FALSE(first.empty());
        if (plain) {
            SolverGrid built(board);
            EXPECT_EQ(finder.GetSolverGrid().DumpAsString(), built.DumpAsString());
            EXPECT_EQ(finder.GetSolverGrid().GetPlayableTilesCount(),
                      built.GetPlayableTilesCount());
            EXPECT_EQ(finder.GetSolverGrid().GetHeights(), built.GetHeights());
        }

        // Each candidate starts from the same board, so the list does not depend on what ran
        // before, and a search that reuses the list's entries gives the same list.
        found = finder.Find(board, state);
        EXPECT_EQ(std::vector<SwapResult>(found.begin(), found.end()), first) << plain;
        int merging = 0;
        int dropMerging = 0;
        for (const SwapResult& r : first) {
            merging += r.ComboMultiplier1 > 0 ? 1 : 0;
            dropMerging += r.ComboMultiplier2 > 0 ? 1 : 0;
        }
        EXPECT_GT(dropMerging, 0);
        EXPECT_GT(merging, 0);
    }
}

TEST(SwapsFinderTest, DebugLogsEveryMerge) {
    core::RaisedTileDesignator designator;
    SwapsFinder finder(designator);
    finder.SetDebug(true);
    engine::LogCapture log;
    finder.Find(BoardFromRows(2, {".2.", "212"}), {.points = 6});
    EXPECT_TRUE(log.Contains("Merging (0, 0), (1, 0), (2, 0) into (1, 0)"));
}

}  // namespace
}  // namespace kolbrisk::solver
