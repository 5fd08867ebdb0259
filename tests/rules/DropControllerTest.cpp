// Drops as shown: the board's falls and the next tiles' drop as the core reports them, tiles
// marked lost, and the blocked drop.
#include <gtest/gtest.h>

#include <vector>

#include "game/Barrier.h"
#include "rules/DropController.h"
#include "support/BoardFixture.h"

using kolbrisk::core::TurnEvent;
using kolbrisk::core::TurnEventType;
using kolbrisk::rules::DropController;
using kolbrisk::test::BoardFixture;

namespace {

// Plays hand-written turn events through a drop controller on a fixture board and checks where the
// tiles end up and how they are marked. Move fills an event and Cell gives the cell numbers it
// carries. SetUp joins the controller to the fixture's grid and a barrier before each test, and
// Run starts a routine on the grid and steps until it ends. No rule engine works out the events
// here, so each test must list events that fit the tiles it has placed.
TurnEvent Move(TurnEventType type, int32_t tile, int from, int to) {
    TurnEvent e;
    e.type = type;
    e.tile = tile;
    e.from = static_cast<int16_t>(from);
    e.to = static_cast<int16_t>(to);
    return e;
}

// Cells are numbered row by row, six to a row: (1, 5) is 1 + 5 * 6 = 31. The waiting rows carry on
// the same count, so (0, 7) is 42.
int Cell(int x, int y) { return x + y * 6; }

struct DropTest : ::testing::Test {
    BoardFixture f;
    DropController* drop = nullptr;
    kolbrisk::game::Barrier* barrier = nullptr;
    void SetUp() override {
        drop = &f.scene.CreateRoot("Drop").AddComponent<DropController>();
        barrier = &f.scene.CreateRoot("Barrier").AddComponent<kolbrisk::game::Barrier>();
        drop->grid = f.grid;
        drop->onBlocked = [this](int left) { barrier->UseBarrier(left); };
    }
    void Run(kolbrisk::engine::Routine routine) {
        auto handle = f.grid->StartRoutine(std::move(routine));
        ASSERT_TRUE(f.h.StepUntil([&] { return handle.IsDone(); }, 200));
    }
    kolbrisk::rules::Tile& Add(int number, int x, int y, int32_t id) {
        return f.grid->CreateTile(number, {float(x), float(y)}, y >= f.grid->height, id);
    }
};

// Column 0 holds rows 0, 2 and 3; column 1 holds rows 0 and 1 and a tile at row 5.
TEST_F(DropTest, FallsTakeEachTileToItsCellAndLandOnIt) {
    Add(2, 0, 0, 1);
    Add(1, 0, 2, 2);
    Add(3, 0, 3, 3);
    Add(5, 1, 0, 4);
    Add(4, 1, 1, 5);
    kolbrisk::rules::Tile& far = Add(2, 1, 5, 6);
    // Only tiles that move have an event. Row 1 of column 0 is empty, so ids 2 and 3 go down one
    // row each, while id 6 goes down three, from row 5 to row 2.
    const std::vector<TurnEvent> falls = {Move(TurnEventType::Fall, 2, Cell(0, 2), Cell(0, 1)),
                                          Move(TurnEventType::Fall, 3, Cell(0, 3), Cell(0, 2)),
                                          Move(TurnEventType::Fall, 6, Cell(1, 5), Cell(1, 2))};
    // Started by hand instead of through Run, because the state is also checked while the routine
    // is under way.
    auto handle = f.grid->StartRoutine(drop->DropPlayableTiles(falls));
    f.h.Step(10);
    EXPECT_EQ(far.Y(), 2);  // the cell changes at once
    EXPECT_GT(far.node().localPosition.y, 2);  // the picture is still on its way
    ASSERT_TRUE(f.h.StepUntil([&] { return handle.IsDone(); }, 200));
    EXPECT_EQ(f.Dump(), "......\n......\n......\n......\n......\n......\n32....\n14....\n25....\n");
    EXPECT_FLOAT_EQ(far.node().localPosition.y, 2);
}

struct NextCase {
    int columnHeight;
    std::vector<int> landingRows;
    std::vector<bool> lost;
    // Where each tile's picture comes to rest: a tile that found no room stays in its next-tile
    // slot, half a cell above the board's top row.
    std::vector<float> restingY;
};

class NextTileDrops : public DropTest, public ::testing::WithParamInterface<NextCase> {};

TEST_P(NextTileDrops, LandOnTheirCellsAndTheLostAreMarked) {
    const NextCase& c = GetParam();
    for (int y = 0; y < c.columnHeight; ++y) {
        Add(1 + y % 2, 0, y, 1 + y);
    }
    std::vector<kolbrisk::rules::Tile*> waiting;
    std::vector<TurnEvent> drops;
    float dropSoundDelay = -1;
    drop->playDropTiles = [&](float delay) { dropSoundDelay = delay; };
    for (size_t i = 0; i < c.landingRows.size(); ++i) {
        const int32_t id = 100 + static_cast<int32_t>(i);
        waiting.push_back(&Add(9, 0, 7 + static_cast<int>(i), id));
        drops.push_back(Move(TurnEventType::NextTileFall, id, Cell(0, 7 + static_cast<int>(i)),
                             Cell(0, c.landingRows[i])));
        if (c.lost[i]) {
            drops.push_back(Move(TurnEventType::Lost, id, -1, Cell(0, c.landingRows[i])));
        }
    }
    Run(drop->DropNextTiles(drops));
    EXPECT_FLOAT_EQ(dropSoundDelay, 0.15f);
    for (size_t i = 0; i < waiting.size(); ++i) {
        EXPECT_EQ(waiting[i]->Y(), c.landingRows[i]);
        EXPECT_EQ(waiting[i]->lost, c.lost[i]);
        EXPECT_FALSE(waiting[i]->nextTile);
        EXPECT_FLOAT_EQ(waiting[i]->node().localPosition.y, c.restingY[i]);
    }
}

INSTANTIATE_TEST_SUITE_P(Columns, NextTileDrops,
                         ::testing::Values(NextCase{5, {5, 6}, {false, false}, {5, 6}},
                                           NextCase{6, {6, 7}, {false, true}, {6, 7.5f}},
                                           NextCase{7, {7}, {true}, {7.5f}}));

TEST_F(DropTest, BlockedDropLeavesTheTilesWaitingAndUsesABarrier) {
    kolbrisk::rules::Tile& waiting = Add(9, 0, 7, 1);
    barrier->LoadGame(2);
    Run(drop->DropAndBlockByBarrier(1));
    EXPECT_TRUE(barrier->Up());
    EXPECT_TRUE(waiting.nextTile);
    EXPECT_FALSE(waiting.lost);
    EXPECT_EQ(waiting.Y(), 7);
}

}  // namespace
