// The drop search and next-tile drops: distances, lost tiles, and the blocked drop.
#include <gtest/gtest.h>

#include "game/Barrier.h"
#include "rules/DropController.h"
#include "support/BoardFixture.h"

using kolbrisk::rules::DropController;
using kolbrisk::test::BoardFixture;

namespace {

struct DropTest : ::testing::Test {
    BoardFixture f;
    DropController* drop = nullptr;
    kolbrisk::game::Barrier* barrier = nullptr;
    void SetUp() override {
        drop = &f.scene.CreateRoot("Drop").AddComponent<DropController>();
        barrier = &f.scene.CreateRoot("Barrier").AddComponent<kolbrisk::game::Barrier>();
        drop->grid = f.grid;
        drop->barrier = barrier;
        f.h.frameDuration = 1000;
    }
    void Run(kolbrisk::engine::Routine routine) {
        auto handle = f.grid->StartRoutine(std::move(routine));
        ASSERT_TRUE(f.h.StepUntil([&] { return handle.IsDone(); }, 100));
    }
    std::vector<int> Distances(bool nextTiles) {
        std::vector<int> d;
        for (const auto& found : drop->FindDroppedTiles(nextTiles)) {
            d.push_back(found.Distance);
        }
        return d;
    }
};

// Column 0 holds rows 0, 2 and 3; column 1 holds rows 0 and 1 and a tile at row 5.
TEST_F(DropTest, DistancesCountTheGapsLeftBelow) {
    f.Lay({"......", "......", "......", ".2....", "......", "3.....", "1.....", ".4....",
           "25...."});
    EXPECT_EQ(Distances(false), (std::vector<int>{1, 1, 3}));
    Run(drop->DropPlayableTiles());
    EXPECT_EQ(f.Dump(), "......\n......\n......\n......\n......\n......\n32....\n14....\n25....\n");
    Run(drop->DropPlayableTiles());
    EXPECT_TRUE(drop->droppedTiles.empty());
}

struct NextCase {
    int columnHeight;
    int nextTiles;
    std::vector<int> landingRows;
    std::vector<bool> lost;
};

class NextTileDrops : public DropTest, public ::testing::WithParamInterface<NextCase> {};

TEST_P(NextTileDrops, LandOnTheColumnOrAreLost) {
    const NextCase& c = GetParam();
    for (int y = 0; y < c.columnHeight; ++y) {
        f.grid->CreateTile(1 + y % 2, {0, float(y)}, false);
    }
    for (int i = 0; i < c.nextTiles; ++i) {
        f.grid->CreateTile(9, {0, float(7 + i)}, true);
    }
    Run(drop->DropNextTiles());
    ASSERT_EQ(drop->droppedTiles.size(), c.landingRows.size());
    for (size_t i = 0; i < c.landingRows.size(); ++i) {
        EXPECT_EQ(drop->droppedTiles[i]->Y(), c.landingRows[i]);
        EXPECT_EQ(drop->droppedTiles[i]->lost, c.lost[i]);
        EXPECT_FALSE(drop->droppedTiles[i]->nextTile);
    }
}

INSTANTIATE_TEST_SUITE_P(Columns, NextTileDrops,
                         ::testing::Values(NextCase{5, 2, {5, 6}, {false, false}},
                                           NextCase{6, 2, {6, 7}, {false, true}},
                                           NextCase{7, 1, {7}, {true}}));

TEST_F(DropTest, BarrierBlocksTheDropWhateverTheHeights) {
    for (int y = 0; y < 7; ++y) {
        f.grid->CreateTile(1 + y % 2, {0, float(y)}, false);
    }
    f.grid->CreateTile(9, {0, 7}, true);
    barrier->LoadGame(2);
    Run(drop->DropNextTiles());
    EXPECT_TRUE(drop->droppedTiles.empty());
    EXPECT_EQ(barrier->barriers, 1);
    EXPECT_TRUE(f.At(0, 7)->nextTile);
    EXPECT_FALSE(f.At(0, 7)->lost);
}

}  // namespace
