// The solver's match finder against the game core's line finder, on the same random boards: the
// same groups, tile for tile, in the same order, with the next tiles waiting in their rows.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "engine/Node.h"
#include "engine/headless/Harness.h"
#include "rules/Grid.h"
#include "core/LineFinder.h"
#include "solver/LiveBoard.h"
#include "solver/MatchFinder.h"

namespace kolbrisk::solver {
namespace {

// Board rows mostly full of 1 to 3, so lines, crossings and overlapping groups are common; some
// cells empty; next tiles, equal to the numbers below them now and then, in the next-tile rows.
void LayRandomBoard(rules::Grid& grid, std::mt19937& random) {
    grid.RemoveAllTiles();
    auto draw = [&](int n) { return static_cast<int>(random() % static_cast<uint32_t>(n)); };
    for (int y = 0; y < grid.height + grid.nextTilesHeight; ++y) {
        for (int x = 0; x < grid.width; ++x) {
            const bool next = y >= grid.height;
            if (draw(next ? 3 : 8) == 0) {
                grid.CreateTile(1 + draw(3), {static_cast<float>(x), static_cast<float>(y)}, next);
            } else if (!next && draw(8) != 0) {
                grid.CreateTile(1 + draw(3), {static_cast<float>(x), static_cast<float>(y)}, false);
            }
        }
    }
}

TEST(MatchFinderAgreementTest, SolverFindsTheGamesGroupsInTheGamesOrder) {
    engine::Harness h;
    rules::Grid& grid = h.world.CreateScene("Board").CreateRoot("Grid").AddComponent<rules::Grid>();
    std::mt19937 random(9);
    core::LineFinder gameFinder;
    int groups = 0;
    int crossings = 0;
    for (int board = 0; board < 300; ++board) {
        LayRandomBoard(grid, random);
        h.Step(1);  // the last board's tiles go
        std::vector<int> numbers(static_cast<size_t>(grid.width * (grid.height + grid.nextTilesHeight)));
        for (const rules::Tile* tile : grid.GetTiles()) {
            numbers[static_cast<size_t>(tile->X() + tile->Y() * grid.width)] = tile->number;
        }
        std::vector<std::vector<rules::Tile*>> expected;
        for (const core::LineGroup& group : gameFinder.Find(numbers, grid.width, grid.height)) {
            expected.emplace_back();
            for (int k = 0; k < group.size; ++k) {
                expected.back().push_back(grid.GetTileAtCell(group.cells[static_cast<size_t>(k)]));
            }
        }
        SolverGrid solverGrid(ReadBoard(grid));
        MatchFinder solverFinder(solverGrid);
        std::span<const Group> actual = solverFinder.FindAll();
        const std::string dump = grid.GetTileArray().DumpAsString();
        ASSERT_EQ(actual.size(), expected.size()) << dump;
        for (size_t g = 0; g < expected.size(); ++g) {
            ASSERT_EQ(actual[g].size(), expected[g].size()) << dump << "group " << g;
            for (size_t t = 0; t < expected[g].size(); ++t) {
                EXPECT_EQ(LiveTile(grid, actual[g][t]->Tile), expected[g][t])
                    << dump << "group " << g << ", tile " << t;
            }
            const rules::Tile* first = expected[g][0];
            bool row = false;
            bool column = false;
            for (const rules::Tile* tile : expected[g]) {
                row = row || (tile->Y() == first->Y() && tile != first);
                column = column || (tile->X() == first->X() && tile != first);
            }
            crossings += row && column ? 1 : 0;
        }
        groups += static_cast<int>(expected.size());
    }
    EXPECT_GT(groups, 600);    // many groups per board,
    EXPECT_GT(crossings, 50);  // crossings among them
}

}  // namespace
}  // namespace kolbrisk::solver
