// Advance as shown: the tile that reached the advance number in front of the board with its
// burst, then the removal of the tiles the core took away; and an advance that removes nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "GameFlowScene.h"

namespace kolbrisk::game::testing {
namespace {

struct AdvanceControllerTest : ::testing::Test {
    GameFlowScene s;
    AdvanceController& advance = s.advance;
    std::vector<std::pair<int, int>> told;  // (removed number, next advance at)

    AdvanceControllerTest() {
        advance.onAdvanced = [this](int removed, int next) { told.emplace_back(removed, next); };
    }

    int TilesOf(int number) const {
        const auto& tiles = s.grid.GetTiles();
        return static_cast<int>(
            std::count_if(tiles.begin(), tiles.end(),
                          [number](const rules::Tile* t) { return t->number == number; }));
    }

    static core::TurnEvent Advance(int32_t tile, int reached) {
        core::TurnEvent e;
        e.type = core::TurnEventType::Advance;
        e.tile = tile;
        e.number = reached;
        e.value = reached + 1;
        return e;
    }
    static core::TurnEvent Removal(int number, int count) {
        core::TurnEvent e;
        e.type = core::TurnEventType::AdvanceRemoved;
        e.number = number;
        e.count = static_cast<uint16_t>(count);
        return e;
    }
};

TEST_F(AdvanceControllerTest, AdvancingTileComesToTheFrontThenTheRemovedTilesFadeAndGo) {
    s.AddTile(1, 0, 0, 1);
    s.AddTile(2, 1, 0, 2);
    s.AddTile(1, 2, 0, 3);
    s.AddTile(4, 3, 0, 4);
    s.AddTile(1, 4, 7, 5);  // waiting in a next-tile row
    rules::Tile& raised = s.AddTile(6, 5, 0, 6);
    const std::vector<core::EventTile> removed = {{1, 0, 1}, {3, 2, 1}, {5, 28, 1}};
    float advanceSoundDelay = -1;
    advance.playAdvance = [&](float delay) { advanceSoundDelay = delay; };

    engine::RoutineHandle r = s.Start(advance.TileRaised(Advance(6, 6), Removal(1, 3), removed));
    EXPECT_FLOAT_EQ(raised.node().localPosition.z, -2);  // in front while it advances
    EXPECT_TRUE(s.particles.IsAnimating());
    EXPECT_FLOAT_EQ(advanceSoundDelay, 0.15f);
    s.h.Step(140);  // 1 + 1 s of the 2.5 s
    EXPECT_TRUE(r.IsRunning());
    EXPECT_EQ(TilesOf(1), 3);
    EXPECT_TRUE(told.empty());
    ASSERT_TRUE(s.h.StepUntil([&] { return !r.IsRunning(); }, 20));

    EXPECT_EQ(TilesOf(1), 0);
    EXPECT_EQ(s.grid.GetTiles().size(), 3u);
    EXPECT_FLOAT_EQ(raised.node().localPosition.z, 0);
    EXPECT_EQ(told, (std::vector<std::pair<int, int>>{{1, 7}}));
}

TEST_F(AdvanceControllerTest, AdvanceWithNothingToRemoveLeavesTheBoardAsItIs) {
    s.AddTile(3, 0, 0, 1);
    s.AddTile(4, 1, 0, 2);
    s.AddTile(7, 2, 0, 3);
    s.RunToEnd(advance.TileRaised(Advance(3, 7), Removal(2, 0), {}));
    EXPECT_EQ(s.grid.GetTiles().size(), 3u);
    EXPECT_EQ(told, (std::vector<std::pair<int, int>>{{2, 8}}));
}

}  // namespace
}  // namespace kolbrisk::game::testing
