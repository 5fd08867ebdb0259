// Named debounce locks: held for their time of game time, then free again; names independent.
#include "shell/TimedLocks.h"

#include <gtest/gtest.h>

#include "engine/Node.h"
#include "engine/headless/Harness.h"

namespace kolbrisk::shell {
namespace {

class TimedLocksTest : public ::testing::Test {
protected:
    engine::Harness h;
    TimedLocks& locks =
        h.world.CreateScene("Root").CreateRoot("TimedLocks").AddComponent<TimedLocks>();
};

TEST_F(TimedLocksTest, LockIsRefusedForItsTimeThenFreeAgain) {
    ASSERT_TRUE(locks.CanLock("back", 0.5f));
    for (int frame = 1; frame < 30; ++frame) {  // within half a second at 60 frames a second
        h.Step();
        ASSERT_FALSE(locks.CanLock("back", 0.5f)) << "frame " << frame;
    }
    h.Step(2);
    EXPECT_TRUE(locks.CanLock("back", 0.5f));
}

TEST_F(TimedLocksTest, NamesAreIndependentAndAHeldNameIsRefusedWhateverTheTime) {
    ASSERT_TRUE(locks.CanLock("button_click", 0.5f));
    EXPECT_TRUE(locks.CanLock("about_close", 0.5f));
    EXPECT_FALSE(locks.CanLock("button_click", 0.1f));
    EXPECT_FALSE(locks.CanLock("button_click", 5));
    h.Step(32);
    EXPECT_TRUE(locks.CanLock("button_click", 1));
}

TEST_F(TimedLocksTest, LocksAgeWithGameTime) {
    h.frameDuration = 0.25;
    ASSERT_TRUE(locks.CanLock("menu_click", 1));
    h.Step(3);
    EXPECT_TRUE(locks.IsLocked("menu_click"));
    h.Step();
    EXPECT_FALSE(locks.IsLocked("menu_click"));
}

}  // namespace
}  // namespace kolbrisk::shell
