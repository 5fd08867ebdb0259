// The groups the game core finds on a board: the shapes, the order of cells within a group (the
// cell it was found from, its row left then right, its column up then down) and the order of
// groups (lower numbers first, then by cell).
#include "core/LineFinder.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "CoreBoards.h"

namespace kolbrisk::core {
namespace {

using Cells = std::vector<std::pair<int, int>>;

// The groups as (x, y) cells on the six-wide board of seven playing rows.
std::vector<Cells> Groups(const std::vector<std::string>& rows) {
    std::vector<int> numbers(6 * 9, 0);
    for (const TileSave& tile : testing::Lay(rows)) {
        numbers[static_cast<size_t>(testing::At(tile.X, tile.Y))] = tile.Number;
    }
    LineFinder finder;
    std::vector<Cells> out;
    for (const LineGroup& group : finder.Find(numbers, 6, 7)) {
        Cells cells;
        for (int k = 0; k < group.size; ++k) {
            cells.emplace_back(group.cells[static_cast<size_t>(k)] % 6,
                               group.cells[static_cast<size_t>(k)] / 6);
        }
        out.push_back(cells);
    }
    return out;
}

TEST(LineFinderTest, FindsTheShapesGroupsInOrder) {
    const struct {
        const char* name;
        std::vector<std::string> board;
        std::vector<Cells> expected;
    } cases[] = {
        {"row of three: leftmost then left to right", {"444..."}, {{{0, 0}, {1, 0}, {2, 0}}}},
        {"row of four is one group", {".2222."}, {{{1, 0}, {2, 0}, {3, 0}, {4, 0}}}},
        {"row of five", {"33333."}, {{{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}}}},
        {"column of three: lowest first",
         {"5.....", "5.....", "5....."},
         {{{0, 0}, {0, 1}, {0, 2}}}},
        {"L joined at the corner",
         {"1.....", "1.....", "111..."},
         {{{0, 0}, {1, 0}, {2, 0}, {0, 1}, {0, 2}}}},
        {"T from the crossing",
         {".2....", ".2....", "222..."},
         {{{1, 0}, {0, 0}, {2, 0}, {1, 1}, {1, 2}}}},
        {"plus from the crossing",
         {".3....", "333...", ".3...."},
         {{{1, 1}, {0, 1}, {2, 1}, {1, 2}, {1, 0}}}},
        {"U keeps the right corner's group",
         {"2.2...", "2.2...", "222..."},
         {{{2, 0}, {1, 0}, {0, 0}, {2, 1}, {2, 2}}}},
        {"lower number first",
         {"555...", "...333"},
         {{{3, 0}, {4, 0}, {5, 0}}, {{0, 1}, {1, 1}, {2, 1}}}},
        {"lower number first, though found later",
         {"...333", "555..."},
         {{{3, 1}, {4, 1}, {5, 1}}, {{0, 0}, {1, 0}, {2, 0}}}},
        {"same number in scan order",
         {"444...", "...444"},
         {{{3, 0}, {4, 0}, {5, 0}}, {{0, 1}, {1, 1}, {2, 1}}}},
        {"gap and diagonal are no group", {"..1...", ".1....", "1.11.1"}, {}},
        {"next-tile rows are never searched",
         {"777...", "......", "......", "......", "......", "......", "......", "......", "......"},
         {}},
        // The same three, moved down into row 0 as a drop would put them.
        {"next tiles moved into a board row match",
         {"......", "......", "......", "......", "......", "......", "......", "......", "777..."},
         {{{0, 0}, {1, 0}, {2, 0}}}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Groups(c.board), c.expected) << c.name;
    }
}

}  // namespace
}  // namespace kolbrisk::core
