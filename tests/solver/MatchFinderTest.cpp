// The solver's group search must give the game's groups in the game's order: lines, crossings,
// overlap removal, order by number then scan order, and waiting next tiles kept out.
#include "solver/MatchFinder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "BoardText.h"

namespace kolbrisk::solver {
namespace {

using test::BoardFromRows;
using Cells = std::vector<rules::Cell>;

std::vector<Cells> CellsOf(std::span<const Group> groups) {
    std::vector<Cells> cells;
    for (const Group& group : groups) {
        Cells& c = cells.emplace_back();
        for (const SolverTile* tile : group) {
            c.push_back(tile->position);
        }
    }
    return cells;
}

std::string Describe(const std::vector<Cells>& groups) {
    std::string text;
    for (const Cells& group : groups) {
        text += "[";
        for (rules::Cell c : group) {
            text += " (" + std::to_string(c.x) + "," + std::to_string(c.y) + ")";
        }
        text += " ]";
    }
    return text.empty() ? "no group" : text;
}

struct FindCase {
    const char* name;
    int height;
    std::vector<std::string> rows;
    std::vector<Cells> groups;
};

TEST(SolverMatchFinderTest, FindsTheGroupsInTheGamesOrder) {
    const FindCase cases[] = {
        {"row of three: leftmost, then rightwards", 1, {"1222"}, {{{1, 0}, {2, 0}, {3, 0}}}},
        {"row of four is one group", 1, {"33331"}, {{{0, 0}, {1, 0}, {2, 0}, {3, 0}}}},
        {"row of five is one group", 1, {"44444"}, {{{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}}}},
        {"column of three: lowest, then upwards",
         4,
         {".1", ".5", ".5", "25"},
         {{{1, 0}, {1, 1}, {1, 2}}}},
        {"L: corner, rest of the row, rest of the column",
         3,
         {"2..", "2..", "222"},
         {{{0, 0}, {1, 0}, {2, 0}, {0, 1}, {0, 2}}}},
        {"T: crossing first", 3, {".3.", ".3.", "333"}, {{{1, 0}, {0, 0}, {2, 0}, {1, 1}, {1, 2}}}},
        {"plus: crossing, left, right, up, down",
         3,
         {".6.", "666", ".6."},
         {{{1, 1}, {0, 1}, {2, 1}, {1, 2}, {1, 0}}}},
        {"U: the group of the right corner only",
         3,
         {"2.2", "2.2", "222"},
         {{{2, 0}, {1, 0}, {0, 0}, {2, 1}, {2, 2}}}},
        {"lower number first even when higher on the board",
         3,
         {"333", "121", "555"},
         {{{0, 2}, {1, 2}, {2, 2}}, {{0, 0}, {1, 0}, {2, 0}}}},
        {"same number: lower row first, then further left",
         3,
         {"222.222", "1313131", "2221222"},
         {{{0, 0}, {1, 0}, {2, 0}},
          {{4, 0}, {5, 0}, {6, 0}},
          {{0, 2}, {1, 2}, {2, 2}},
          {{4, 2}, {5, 2}, {6, 2}}}},
        {"order by number keeps scan order within a number",
         5,
         {"444", "131", "222", "313", "444"},
         {{{0, 2}, {1, 2}, {2, 2}}, {{0, 0}, {1, 0}, {2, 0}}, {{0, 4}, {1, 4}, {2, 4}}}},
        {"gap in the middle is no group", 1, {"2.22"}, {}},
        {"diagonal is no group", 3, {"..2", ".2.", "2.."}, {}},
        {"two in a line and one diagonal is no group", 2, {"..2", "22."}, {}},
        {"three equal next tiles are no group", 1, {"777", "777", "123"}, {}},
        {"a column ends at a waiting next tile", 2, {"4.", "4.", "41"}, {}},
        {"empty board", 2, {"...", "..."}, {}},
    };
    for (const FindCase& c : cases) {
        SolverGrid grid(BoardFromRows(c.height, c.rows));
        MatchFinder finder(grid);
        std::vector<Cells> found = CellsOf(finder.FindAll());
        EXPECT_EQ(found, c.groups) << c.name << ": found " << Describe(found);
    }
}

TEST(SolverMatchFinderTest, WaitingNextTileBreaksALineWhereverItStands) {
    // A next tile never starts a group and ends every run, even inside the board rows.
    SolverBoard board = BoardFromRows(1, {"555"});
    board.tiles[1].nextTile = true;
    SolverGrid grid(board);
    MatchFinder finder(grid);
    EXPECT_TRUE(finder.FindAll().empty());
}

TEST(SolverMatchFinderTest, LandedTilesInTheNextTileRowsMatch) {
    // After the simulated drop no tile is a next tile, so a line left above the board merges.
    SolverBoard board = BoardFromRows(1, {"888", "123"});
    for (BoardTile& tile : board.tiles) {
        tile.nextTile = false;
    }
    SolverGrid grid(board);
    MatchFinder finder(grid);
    EXPECT_EQ(CellsOf(finder.FindAll()), (std::vector<Cells>{{{0, 1}, {1, 1}, {2, 1}}}));
}

TEST(SolverMatchFinderTest, NextSearchSeesTheChangedBoard) {
    SolverGrid grid(BoardFromRows(2, {"333", "222"}));
    MatchFinder finder(grid);
    ASSERT_EQ(finder.FindAll().size(), 2u);
    grid.Remove(*grid.Get(1, 0));
    EXPECT_EQ(CellsOf(finder.FindAll()), (std::vector<Cells>{{{0, 1}, {1, 1}, {2, 1}}}));
    grid.Reset();
    EXPECT_EQ(finder.FindAll().size(), 2u);
}

}  // namespace
}  // namespace kolbrisk::solver
