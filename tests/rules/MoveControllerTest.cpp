// Swap input driven by the pointer: axis choice, targets, records and slide-back.
#include <gtest/gtest.h>

#include "game/GameController.h"
#include "rules/Grid.h"
#include "rules/MoveController.h"
#include "support/SceneFixture.h"

using kolbrisk::test::SceneFixture;

namespace {

struct MoveTest : ::testing::Test {
    SceneFixture f;
    void SetUp() override {
        f.Lay({"......", "......", "......", "......", "......", "......", "......", "314253",
               "123456"});
    }
    // Presses on one cell, drags to a world point, releases there, and lets the move end.
    void DragTo(int x, int y, kolbrisk::engine::Vec2 to) {
        auto& h = f.game.harness();
        h.PressAt(f.WorldOf(x, y));
        h.Step(1);
        h.MoveTo(to);
        h.Step(1);
        h.ReleaseAt(to);
        h.Step(1);
        h.StepUntil([&] { return f.game.WaitingForMove() || f.game.IsGameOver(); }, 1000);
    }
    size_t Moves() const { return f.game.Turns().size(); }
};

TEST_F(MoveTest, SwapAlongAColumnRecordsBothCells) {
    DragTo(2, 0, f.WorldOf(2, 1));
    ASSERT_EQ(Moves(), 1u);
    EXPECT_EQ(f.game.Turns()[0].Tile1Idx, 2);
    EXPECT_EQ(f.game.Turns()[0].Tile2Idx, 8);
}

TEST_F(MoveTest, FarTileOfTheSameRowIsATarget) {
    DragTo(0, 0, f.WorldOf(4, 0));
    ASSERT_EQ(Moves(), 1u);
    EXPECT_EQ(f.game.Turns()[0].Tile1Idx, 0);
    EXPECT_EQ(f.game.Turns()[0].Tile2Idx, 4);
    EXPECT_EQ(f.BoardRows().substr(6 * 7), "523416\n");
}

TEST_F(MoveTest, EqualDistancesDragHorizontally) {
    // One cell right and one up from (1, 0): the row is chosen, so (2, 0) is the target.
    DragTo(1, 0, f.WorldOf(2, 1));
    ASSERT_EQ(Moves(), 1u);
    EXPECT_EQ(f.game.Turns()[0].Tile2Idx, 2);
}

TEST_F(MoveTest, ReleaseOverItsOwnCellSlidesBackWithoutAMove) {
    DragTo(3, 0, f.WorldOf(3, 0));
    EXPECT_EQ(Moves(), 0u);
    EXPECT_FALSE(f.s.moveController->blocked);
    DragTo(3, 0, f.WorldOf(4, 0));
    EXPECT_EQ(Moves(), 1u);
}

TEST_F(MoveTest, NextTileRowsAndEmptyCellsGiveNoTarget) {
    DragTo(0, 1, f.WorldOf(0, 8));
    EXPECT_EQ(Moves(), 0u);
    DragTo(5, 3, f.WorldOf(5, 0));  // an empty cell drags nothing
    EXPECT_EQ(Moves(), 0u);
}

TEST_F(MoveTest, PressesDuringAMoveAreIgnored) {
    auto& h = f.game.harness();
    h.frameDuration = 1.0 / 60;  // a move in progress takes several frames
    h.PressAt(f.WorldOf(0, 0));
    h.Step(1);
    h.MoveTo(f.WorldOf(1, 0));
    h.Step(1);
    h.ReleaseAt(f.WorldOf(1, 0));
    h.Step(1);
    ASSERT_EQ(Moves(), 1u);
    h.PressAt(f.WorldOf(4, 0));
    h.Step(1);
    EXPECT_EQ(f.s.moveController->DraggedTile(), nullptr);
    h.ReleaseAt(f.WorldOf(4, 0));
    h.StepUntil([&] { return f.game.WaitingForMove(); }, 1000);
    EXPECT_EQ(Moves(), 1u);
}

// A fast finger: the press and its first movement, or the whole drag, come in one frame. The move
// belongs to the tile pressed, wherever the first movement lands (on the target, on a tile
// between, on an empty cell above).
TEST_F(MoveTest, PressAndMovementsInOneFrameMoveThePressedTile) {
    struct Case {
        const char* name;
        kolbrisk::engine::Vec2 firstMove;
        bool releaseInTheSameFrame;
    };
    const Case cases[] = {
        {"first movement over the target", f.WorldOf(4, 0), false},
        {"first movement over a tile between", f.WorldOf(2, 0), false},
        {"first movement over an empty cell", f.WorldOf(1, 3), false},
        {"press, move and release in one frame", f.WorldOf(4, 0), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        const size_t before = Moves();
        auto& h = f.game.harness();
        h.PressAt(f.WorldOf(0, 0));
        h.MoveTo(c.firstMove);
        if (!c.releaseInTheSameFrame) {
            h.Step(1);
            h.MoveTo(f.WorldOf(4, 0));
            h.Step(1);
        }
        h.ReleaseAt(f.WorldOf(4, 0));
        h.Step(1);
        h.StepUntil([&] { return f.game.WaitingForMove() || f.game.IsGameOver(); }, 1000);
        ASSERT_EQ(Moves(), before + 1);
        EXPECT_EQ(f.game.Turns().back().Tile1Idx, 0);
        EXPECT_EQ(f.game.Turns().back().Tile2Idx, 4);
    }
}

}  // namespace
