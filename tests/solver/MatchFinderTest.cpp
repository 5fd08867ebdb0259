// The solver's group search must give the game's groups in the game's order: lines, crossings,
// overlap removal, order by number then scan order, and waiting next tiles kept out.
#include "solver/MatchFinder.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "BoardText.h"

namespace kolbrisk::solver {
namespace {

using test::BoardFromRows;
using Cells = std::vector<core::Cell>;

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
        for (core::Cell c : group) {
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

namespace kolbrisk::solver {
namespace {

// Random small boards changed a few cells at a time, the way a simulation changes them: the
// search through the changed cells and the last search's lines must find what a search of the
// whole grid finds.
TEST(SolverMatchFinderTest, SearchThroughChangedCellsFindsWhatTheWholeSearchFinds) {
    std::mt19937 random(7);
    auto draw = [&](int n) { return static_cast<int>(random() % static_cast<uint32_t>(n)); };
    int compared = 0;
    int withGroups = 0;
    for (int boardNumber = 0; boardNumber < 300; ++boardNumber) {
        SolverBoard board;
        board.width = 3 + draw(5);
        board.height = 3 + draw(5);
        board.nextTilesHeight = draw(3);
        for (int x = 0; x < board.width; ++x) {
            int top = draw(board.height + board.nextTilesHeight + 1);
            for (int y = 0; y < top; ++y) {
                board.tiles.push_back({x, y, 1 + draw(3), y >= board.height});
            }
        }
        SolverGrid grid(board);
        MatchFinder whole(grid);
        MatchFinder through(grid);
        std::vector<core::Cell> seeds;
        for (const SolverTile* tile : grid.GetAll()) {
            seeds.push_back(tile->position);  // at first everything is new
        }
        std::vector<SolverTile*> tiles = grid.GetAll();
        for (int step = 0; step < 12 && !tiles.empty(); ++step) {
            std::vector<core::Cell> changed;
            SolverTile& tile = *tiles[draw(static_cast<int>(tiles.size()))];
            switch (draw(4)) {
                case 0: {
                    SolverTile& other = *tiles[draw(static_cast<int>(tiles.size()))];
                    if (grid.Get(other.position.x, other.position.y) == &other &&
                        grid.Get(tile.position.x, tile.position.y) == &tile && &other != &tile) {
                        grid.Swap(tile, other);
                        changed = {tile.position, other.position};
                    }
                    break;
                }
                case 1:
                    if (grid.Get(tile.position.x, tile.position.y) == &tile) {
                        grid.Remove(tile);
                        changed = {tile.position};
                    }
                    break;
                case 2:
                    tile.number += 1;
                    changed = {tile.position};
                    break;
                default:
                    tile.nextTile = false;
                    changed = {tile.position};
                    break;
            }
            seeds.insert(seeds.end(), changed.begin(), changed.end());
            std::vector<Cells> expected = CellsOf(whole.FindAll());
            EXPECT_EQ(CellsOf(through.FindAllThrough(seeds)), expected)
                << "board " << boardNumber << " step " << step << "\n"
                << grid.DumpAsString();
            std::span<const core::Cell> lines = through.GetLineCells();
            seeds.assign(lines.begin(), lines.end());
            compared += 1;
            withGroups += expected.empty() ? 0 : 1;
        }
    }
    EXPECT_GT(withGroups, compared / 10);  // the boards do make groups
}

}  // namespace
}  // namespace kolbrisk::solver
