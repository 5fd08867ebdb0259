// Groups found on boards: shapes, order of tiles within a group, order of groups.
#include <gtest/gtest.h>

#include "support/BoardFixture.h"

using kolbrisk::test::BoardFixture;

namespace {

using Cells = std::vector<std::pair<int, int>>;

// Lays boards from rows of digits, runs the match finder on a snapshot of the grid and compares
// the groups it returns. Groups turns tiles into coordinates and keeps both the order of the
// groups and the order of cells within each, so a change in either order fails a shape test. The
// later tests cover what surrounds the finder: the snapshot's bounds and text, the grid's heights
// and picking, and a tile's colour and text.
std::vector<Cells> Groups(BoardFixture& f) {
    std::vector<Cells> out;
    for (const auto& group : f.matchFinder->Find(f.grid->GetTileArray())) {
        Cells cells;
        for (const auto* tile : group) {
            cells.emplace_back(tile->X(), tile->Y());
        }
        out.push_back(cells);
    }
    return out;
}

struct Case {
    const char* name;
    std::vector<std::string> board;  // top row first; row 0 last
    // Compared as ordered lists, so the right cells in another order still fail. An empty list
    // means that nothing may match.
    std::vector<Cells> expected;
};

class MatchFinderShapes : public ::testing::TestWithParam<Case> {};

TEST_P(MatchFinderShapes, FindsGroupsInOrder) {
    BoardFixture f;
    f.Lay(GetParam().board);
    EXPECT_EQ(Groups(f), GetParam().expected) << GetParam().name;
}

// Within a group the crossing comes first, then the cells to its left, to its right, above and
// below: the plus gives (1, 1), (0, 1), (2, 1), (1, 2), (1, 0). The U has two corners, but its row
// goes with (2, 0), and (0, 1) and (0, 2) end up in no group. Between groups the lower number
// leads, and for equal numbers the lower row.
INSTANTIATE_TEST_SUITE_P(
    Boards, MatchFinderShapes,
    ::testing::Values(
        Case{"row of three: leftmost then left to right", {"444..."}, {{{0, 0}, {1, 0}, {2, 0}}}},
        Case{"row of four is one group", {".2222."}, {{{1, 0}, {2, 0}, {3, 0}, {4, 0}}}},
        Case{"row of five", {"33333."}, {{{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}}}},
        Case{"column of three: lowest first", {"5.....", "5.....", "5....."},
             {{{0, 0}, {0, 1}, {0, 2}}}},
        Case{"L joined at the corner", {"1.....", "1.....", "111..."},
             {{{0, 0}, {1, 0}, {2, 0}, {0, 1}, {0, 2}}}},
        Case{"T from the crossing", {".2....", ".2....", "222..."},
             {{{1, 0}, {0, 0}, {2, 0}, {1, 1}, {1, 2}}}},
        Case{"plus from the crossing", {".3....", "333...", ".3...."},
             {{{1, 1}, {0, 1}, {2, 1}, {1, 2}, {1, 0}}}},
        Case{"U keeps the right corner's group", {"2.2...", "2.2...", "222..."},
             {{{2, 0}, {1, 0}, {0, 0}, {2, 1}, {2, 2}}}},
        Case{"lower number first", {"555...", "...333"},
             {{{3, 0}, {4, 0}, {5, 0}}, {{0, 1}, {1, 1}, {2, 1}}}},
        Case{"same number in scan order", {"444...", "...444"},
             {{{3, 0}, {4, 0}, {5, 0}}, {{0, 1}, {1, 1}, {2, 1}}}},
        Case{"gap and diagonal are no group", {"..1...", ".1....", "1.11.1"}, {}},
        Case{"next-tile rows are never searched",
             {"777...", "......", "......", "......", "......", "......", "......", "......",
              "......"},
             {}}));

TEST(MatchFinder, NextTilesMovedIntoABoardRowOfTheSnapshotMatch) {
    BoardFixture f;
    f.Lay({"777...", "......", ".....", ".....", "......", "......", "......", "......", "......"});
    auto snapshot = f.grid->GetTileArray();
    for (int x = 0; x < 3; ++x) {
        // Three 7s in waiting row 8 do not match by themselves. Put into row 0 of the snapshot
        // they form one group.
        snapshot.Set(x, 0, snapshot.Get(x, 8));
        // Empties the old slot, so that no tile stands in the snapshot twice.
        snapshot.Set(x, 8, nullptr);
    }
    EXPECT_EQ(f.matchFinder->Find(snapshot).size(), 1u);
}

TEST(TileArray, DumpAndBounds) {
    BoardFixture f;
    f.grid->CreateTile(12, {0, 0}, false);
    f.grid->CreateTile(3, {2, 0}, false);
    kolbrisk::rules::TileArray small(3, 2, 0, f.grid->GetTiles());
    // Numbers are written without padding, so 12 takes two characters and the row grows to four.
    // The empty upper row is printed first.
    EXPECT_EQ(small.DumpAsString(), "...\n12.3\n");
    auto full = f.grid->GetTileArray();
    // A cell outside gives null. With 6 columns and 9 rows, the cells tried lie one step past the
    // left, right and upper edges.
    EXPECT_EQ(full.Get(-1, 0), nullptr);
    EXPECT_EQ(full.Get(6, 0), nullptr);
    EXPECT_EQ(full.Get(0, 9), nullptr);
    EXPECT_NE(full.Get(0, 0), nullptr);
}

TEST(Grid, HeightsMaxNumberAndPicking) {
    BoardFixture f;
    EXPECT_EQ(f.grid->GetMaxNumber(), 0);
    f.Lay({"9.....", "......", "......", "......", "......", "2.....", "......", "......",
           "1....."});
    // Column 0 holds rows 0 and 3 on the board and a waiting 9 in row 8.
    EXPECT_EQ(f.grid->GetColumnHeights(), (std::vector<int>{4, 0, 0, 0, 0, 0}));
    // The waiting 9 counts for the largest number and is saved too, although the heights leave it
    // out. Column 0 is 4 high, its top board row 3 plus one, with the gap counted.
    EXPECT_EQ(f.grid->GetMaxNumber(), 9);
    EXPECT_EQ(f.grid->GetTilesSave().size(), 3u);
    // The three picks fit adding 0.4 and rounding down: 0.59 gives 0.99 and so column 0, 0.6 gives
    // column 1, and -0.41 falls just below 0, outside the grid.
    EXPECT_EQ(f.grid->GetTileAtWorldPosition({0.59f, 0}), f.At(0, 0));
    f.grid->CreateTile(4, {1, 0}, false);
    EXPECT_EQ(f.grid->GetTileAtWorldPosition({0.6f, 0}), f.At(1, 0));
    EXPECT_EQ(f.grid->GetTileAtWorldPosition({-0.41f, 0}), nullptr);
}

TEST(Tile, PaletteCyclesWithTheNumber) {
    BoardFixture f;
    auto& t1 = f.grid->CreateTile(1, {0, 0}, false);
    auto& t4 = f.grid->CreateTile(4, {1, 0}, false);
    EXPECT_EQ(t1.color, t4.color);  // a palette of three colours
    // The space at the end is part of the text.
    EXPECT_EQ(t1.ToString(), "Tile 0x0 [1] ");
}

}  // namespace
