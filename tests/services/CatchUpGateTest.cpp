// Answers sharing reads of the store: each caller's own row is in the read that serves it, even
// when a read was already running when it came; and a failed read fails the callers it served.
#include "services/ranks/CatchUpGate.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace kolbrisk::services {
namespace {

TEST(CatchUpGateTest, EveryCallerIsServedByAReadThatBeganAfterItsRowWasCommitted) {
    CatchUpGate gate;
    std::atomic<int64_t> committed{0};  // the rows "in the store"
    std::atomic<int64_t> held{0};       // what the last read saw
    std::atomic<int> late{0};
    constexpr int CALLERS = 16, EACH = 200;
    std::vector<std::thread> callers;
    for (int c = 0; c < CALLERS; ++c) {
        callers.emplace_back([&] {
            for (int i = 0; i < EACH; ++i) {
                const int64_t mine = ++committed;
                ASSERT_TRUE(gate.Run([&] {
                    const int64_t seen = committed.load();
                    std::this_thread::yield();  // rows committed meanwhile are the next read's
                    held = seen;
                    return true;
                }));
                late += held.load() < mine;
            }
        });
    }
    for (std::thread& t : callers) {
        t.join();
    }
    EXPECT_EQ(late.load(), 0);
}

TEST(CatchUpGateTest, AFailedReadFailsItsCallersAndTheNextReadIsTriedAfresh) {
    CatchUpGate gate;
    EXPECT_FALSE(gate.Run([] { return false; }));
    EXPECT_TRUE(gate.Run([] { return true; }));
}

}  // namespace
}  // namespace kolbrisk::services
