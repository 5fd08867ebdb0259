// Barriers as shown: raising and stacking, the band that shows them, restored counts, and the
// bounce of the waiting tiles on a drop they block.
#include <gtest/gtest.h>

#include "GameFlowScene.h"
#include "rules/DropController.h"

namespace kolbrisk::game::testing {
namespace {

struct BarrierTest : ::testing::Test {
    GameFlowScene s;
    Barrier& barrier = s.barrier;
    float Width() const { return s.barrierBackground->size.x; }
};

TEST_F(BarrierTest, RaisedBarriersStackBehindOneBand) {
    EXPECT_FALSE(barrier.node().ActiveSelf());
    barrier.CreateBarrier(1);
    EXPECT_TRUE(barrier.Up());
    EXPECT_TRUE(barrier.node().ActiveSelf());
    EXPECT_FLOAT_EQ(Width(), 0);
    s.h.Step(10);
    EXPECT_GT(Width(), 0);
    EXPECT_LT(Width(), 6);
    s.h.Step(25);
    EXPECT_FLOAT_EQ(Width(), 6);
    EXPECT_FLOAT_EQ(s.barrierBackground->size.y, 0.3f);  // only the width moves

    barrier.CreateBarrier(2);
    EXPECT_TRUE(barrier.Up());
    EXPECT_FLOAT_EQ(Width(), 6);  // already shown: no new grow from 0
}

TEST_F(BarrierTest, BlockedDropsBounceTheWaitingTilesAndUseTheBarriersUp) {
    auto& drop = s.scene.CreateRoot("DropController").AddComponent<rules::DropController>();
    drop.grid = &s.grid;
    drop.onBlocked = [this](int left) { barrier.UseBarrier(left); };
    s.AddTile(1, 0, 0, 1);
    rules::Tile& waiting = s.AddTile(2, 0, 7, 2);
    const float restY = waiting.node().localPosition.y;
    barrier.CreateBarrier(1);
    barrier.CreateBarrier(2);
    s.h.Step(40);

    for (int blocked = 1; blocked <= 2; ++blocked) {
        engine::RoutineHandle bounce = s.Start(drop.DropAndBlockByBarrier(2 - blocked));
        s.h.Step(15);
        EXPECT_LT(waiting.node().localPosition.y, restY) << "drop " << blocked;
        ASSERT_TRUE(s.h.StepUntil([&] { return !bounce.IsRunning(); }, 30));
        EXPECT_TRUE(waiting.nextTile) << "drop " << blocked;
        EXPECT_FLOAT_EQ(waiting.node().localPosition.y, restY);
        EXPECT_EQ(barrier.Up(), blocked < 2) << "drop " << blocked;
    }
    // The last barrier is used: the band shrinks away and the barrier hides.
    EXPECT_TRUE(barrier.node().ActiveSelf());
    s.h.Step(35);
    EXPECT_FLOAT_EQ(Width(), 0);
    EXPECT_FALSE(barrier.node().ActiveSelf());
}

TEST_F(BarrierTest, BarrierRaisedWhileTheBandShrinksStaysShown) {
    barrier.CreateBarrier(1);
    s.h.Step(35);
    barrier.UseBarrier(0);
    s.h.Step(10);
    barrier.CreateBarrier(1);
    s.h.Step(60);
    EXPECT_TRUE(barrier.Up());
    EXPECT_TRUE(barrier.node().ActiveSelf());
    EXPECT_FLOAT_EQ(Width(), 6);
}

TEST_F(BarrierTest, RestoredCountShowsTheBandOrClearsIt) {
    barrier.LoadGame(2);
    EXPECT_TRUE(barrier.Up());
    EXPECT_TRUE(barrier.node().ActiveSelf());
    s.h.Step(35);
    EXPECT_FLOAT_EQ(Width(), 6);

    // A game without barriers takes the band away at once.
    barrier.LoadGame(0);
    EXPECT_FALSE(barrier.Up());
    EXPECT_FALSE(barrier.node().ActiveSelf());

    // A negative count from a damaged file is no count; it must not swallow the next barrier.
    barrier.LoadGame(-3);
    EXPECT_FALSE(barrier.Up());
    barrier.CreateBarrier(1);
    EXPECT_TRUE(barrier.Up());
    EXPECT_TRUE(barrier.node().ActiveSelf());
}

TEST_F(BarrierTest, UsingWithoutABarrierChangesNothing) {
    barrier.UseBarrier(0);
    EXPECT_FALSE(barrier.Up());
    EXPECT_FALSE(barrier.node().ActiveSelf());
}

}  // namespace
}  // namespace kolbrisk::game::testing
