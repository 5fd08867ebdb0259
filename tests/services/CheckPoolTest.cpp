// The check queue under a flood: each client address gets its share and no more, a full queue
// answers at once, and waiting clients are served in turn rather than in arrival order.
#include "services/check/CheckPool.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include <condition_variable>
#include <mutex>
#include <thread>

#include "services/check/ScoreService.h"
#include "services/store/SqliteStore.h"
#include "support/TempFolder.h"

namespace kolbrisk::services {
namespace {

// A check that holds each body until the test lets it go, and records the order it ran in.
struct Gate {
    std::mutex mutex;
    std::condition_variable changed;
    int allowed = 0;
    int started = 0;
    std::vector<uint8_t> order;  // each body's first byte

    CheckPool::Check Check() {
        return [this](std::span<const uint8_t> body) {
            std::unique_lock lock(mutex);
            ++started;
            changed.notify_all();
            changed.wait(lock, [&] { return allowed > 0; });
            --allowed;
            order.push_back(body[0]);
            Verdict v;
            v.reason = "held";
            return v;
        };
    }
    void Release(int n) {
        std::lock_guard lock(mutex);
        allowed += n;
        changed.notify_all();
    }
    void WaitStarted(int n) {
        std::unique_lock lock(mutex);
        changed.wait(lock, [&] { return started >= n; });
    }
};

// The senders run on threads of their own; bounded, so a fault fails the test instead of hanging.
bool WaitForDepth(CheckPool& pool, size_t depth) {
    for (int i = 0; i < 5000 && pool.Depth() != depth; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return pool.Depth() == depth;
}

TEST(CheckPoolTest, AClientPastItsShareOrAFullQueueIsToldAtOnceAndLinesAreServedInTurn) {
    Gate gate;
    std::vector<std::vector<uint8_t>> bodies;
    for (uint8_t i = 0; i < 8; ++i) {
        bodies.push_back({i});
    }
    std::vector<std::thread> senders;
    std::vector<std::optional<Verdict>> verdicts(8);
    {
        CheckPool pool({1, 4, 2, {}}, gate.Check());
        // Whatever fails, the held checks are let go and the senders joined before the pool ends.
        struct Finally {
            Gate& gate;
            std::vector<std::thread>& senders;
            ~Finally() {
                gate.Release(100);
                for (std::thread& t : senders) {
                    if (t.joinable()) {
                        t.join();
                    }
                }
            }
        } finally{gate, senders};
        const auto send = [&](size_t i, const std::string& client) {
            senders.emplace_back([&, i, client] { verdicts[i] = pool.Run(client, bodies[i]); });
        };
        send(0, "flood");
        gate.WaitStarted(1);  // 0 runs; the one thread is busy from here on
        send(1, "flood");
        ASSERT_TRUE(WaitForDepth(pool, 2));
        // Both of the flood's checks are held: its third is refused without waiting.
        EXPECT_FALSE(pool.Run("flood", bodies[7]));
        send(2, "honest");
        send(3, "other");
        ASSERT_TRUE(WaitForDepth(pool, 4));
        // Four held in all: the queue is full for everyone, a new client included.
        EXPECT_FALSE(pool.Run("newcomer", bodies[7]));
    }
    // After the flood's first check, the two other clients' before the flood's second.
    EXPECT_EQ(gate.order, (std::vector<uint8_t>{0, 2, 3, 1}));
    for (size_t i = 0; i < 4; ++i) {
        ASSERT_TRUE(verdicts[i]) << i;
        EXPECT_EQ(verdicts[i]->reason, "held");
    }
}

TEST(CheckPoolTest, ABusyScoreServiceAnswers503WithRetryAfter) {
    test::TempFolder folder;
    std::string error;
    auto store = SqliteStore::Open(folder.Path() / "s.sqlite", error);
    ASSERT_TRUE(store) << error;
    Gate gate;
    ScoreServiceOptions options;
    options.checks = {1, 1, 1, {}};
    ScoreService service(*store, options, SystemNow, gate.Check());
    // A body that reads (29 bytes, right checksum, one move) and so goes to the queue.
    protocol::ScoreSubmission s;
    s.seed = 5;
    s.turns = {{0, 1, 0}};
    const std::vector<uint8_t> body = s.BuildBody();
    std::thread first([&] { service.Submit(body, "a"); });
    gate.WaitStarted(1);
    const ServiceAnswer busy = service.Submit(body, "b");
    EXPECT_EQ(busy.status, 503);
    EXPECT_EQ(busy.retryAfter, ScoreService::RETRY_AFTER_SECONDS);
    gate.Release(1);
    first.join();
}

TEST(CheckPoolTest, AFaultOfTheCheckAnswers500AndTheServiceGoesOn) {
    test::TempFolder folder;
    std::string error;
    auto store = SqliteStore::Open(folder.Path() / "s.sqlite", error);
    ASSERT_TRUE(store) << error;
    ScoreServiceOptions options;
    options.checks = {1, 4, 4, {}};
    int calls = 0;
    ScoreService service(*store, options, SystemNow, [&calls](std::span<const uint8_t>) {
        if (++calls == 1) {
            throw std::logic_error("a rule found the board broken");
        }
        Verdict refused;
        refused.reason = "move 0: not a neighbour";
        return refused;
    });
    protocol::ScoreSubmission s;
    s.seed = 5;
    s.turns = {{0, 1, 0}};
    const std::vector<uint8_t> body = s.BuildBody();
    const ServiceAnswer failed = service.Submit(body, "a");
    EXPECT_EQ(failed.status, 500);
    // Not remembered as a refusal: the same body is checked again, on the same thread.
    const ServiceAnswer again = service.Submit(body, "a");
    EXPECT_EQ(again.status, 400);
    EXPECT_EQ(calls, 2);
}

}  // namespace
}  // namespace kolbrisk::services
