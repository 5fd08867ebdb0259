// Work handed to the main loop from other threads: run on the main thread in the next frame,
// oldest first; actions that queue more run in the same frame; a throwing one ends the drain.
#include "shell/MainThreadExecutor.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/headless/Harness.h"

namespace kolbrisk::shell {
namespace {

class MainThreadExecutorTest : public ::testing::Test {
protected:
    engine::Harness h;
    MainThreadExecutor& executor = h.world.CreateScene("Root")
                                       .CreateRoot("MainThreadExecutor")
                                       .AddComponent<MainThreadExecutor>();
    const std::thread::id mainThread = std::this_thread::get_id();
    std::vector<int> ran;  // touched only by the actions, on the main thread
};

TEST_F(MainThreadExecutorTest, ActionsFromAnotherThreadRunInTheNextFrameOldestFirst) {
    bool allOnMainThread = true;
    std::thread other([&] {
        for (int i = 0; i < 500; ++i) {
            executor.RunLater([&, i] {
                allOnMainThread = allOnMainThread && std::this_thread::get_id() == mainThread;
                ran.push_back(i);
            });
        }
    });
    other.join();
    EXPECT_TRUE(ran.empty());
    h.Step();
    ASSERT_EQ(ran.size(), 500u);
    for (int i = 0; i < 500; ++i) {
        ASSERT_EQ(ran[i], i);
    }
    EXPECT_TRUE(allOnMainThread);
}

TEST_F(MainThreadExecutorTest, QueuingWhileFramesRunLosesNothingAndKeepsTheOrder) {
    std::atomic<bool> done{false};
    std::thread other([&] {
        for (int i = 0; i < 2000; ++i) {
            executor.RunLater([&, i] { ran.push_back(i); });
        }
        done = true;
    });
    while (!done) {
        h.Step();
    }
    other.join();
    h.Step();
    ASSERT_EQ(ran.size(), 2000u);
    for (int i = 0; i < 2000; ++i) {
        ASSERT_EQ(ran[i], i);
    }
}

TEST_F(MainThreadExecutorTest, ActionQueuedByAnActionRunsInTheSameFrame) {
    executor.RunLater([&] {
        ran.push_back(1);
        executor.RunLater([&] { ran.push_back(3); });
    });
    executor.RunLater([&] { ran.push_back(2); });
    h.Step();
    EXPECT_EQ(ran, (std::vector<int>{1, 2, 3}));
}

TEST_F(MainThreadExecutorTest, ThrowingActionEndsTheDrainAndTheRestWaitForTheNextFrame) {
    h.world.faultPolicy = engine::FaultPolicy::LogAndCarryOn;  // the app's
    engine::LogCapture log;
    executor.RunLater([&] { ran.push_back(1); });
    executor.RunLater([] { throw std::runtime_error("callback failed"); });
    executor.RunLater([&] { ran.push_back(3); });
    h.Step();
    EXPECT_EQ(ran, std::vector<int>{1});
    EXPECT_TRUE(log.Contains("callback failed"));
    h.Step();
    EXPECT_EQ(ran, (std::vector<int>{1, 3}));
    // The lock was let go: another thread can still queue.
    std::thread other([&] { executor.RunLater([&] { ran.push_back(4); }); });
    other.join();
    h.Step();
    EXPECT_EQ(ran, (std::vector<int>{1, 3, 4}));
}

}  // namespace
}  // namespace kolbrisk::shell
