// Today's seed on the player's side against a loopback score service: fetched once and then
// kept for offline play, answers that are not today's seed refused, a turned day asked anew,
// and the day's record of played games.
#include "shell/DailyGame.h"

#include <gtest/gtest.h>

#include <chrono>

#include "engine/Http.h"
#include "engine/Scene.h"
#include "engine/headless/Harness.h"
#include "core/Random.h"
#include "support/NetworkFrames.h"
#include "support/TestHttpServer.h"

namespace kolbrisk::shell {
namespace {

using std::chrono::system_clock;
using test::TestReply;

// 2026-12-25 12:00 UTC.
const system_clock::time_point CHRISTMAS_NOON = system_clock::from_time_t(1798156800 + 12 * 3600);

// Runs the daily game component in a headless world against a local test server, with a clock the
// test can move. A start adds the component to a new scene and steps frames until its request has
// ended, so the tests read a settled state. Starts within one run share the harness, which is how
// a kept seed or record reaches the next start. The number of requests the server saw tells a
// fetched seed from a kept one.
struct DailyRun {
    test::TestHttpServer server;
    engine::Http http;
    engine::Harness h;
    // Read through the clock callback whenever the component asks for the time, so assigning to it
    // moves the day for components already started.
    system_clock::time_point now = CHRISTMAS_NOON;
    DailyGame* daily = nullptr;

    DailyRun() { h.world.http = &http; }

    // The service as the menu finds it on start; `url` empty: the server's.
    DailyGame& Start(std::string url = {}) {
        // The counter gives a new scene name for a further start in the same world: Root1, then
        // Root2.
        engine::Scene& root = h.world.CreateScene("Root" + std::to_string(++_scenes));
        daily = &root.CreateRoot(DailyGame::NODE_NAME)
                     .AddComponent<DailyGame>(url.empty() ? server.BaseUrl() : url,
                                              [this] { return now; });
        Settle();
        return *daily;
    }
    void Settle() {
        // A fatal assertion may only stand in a function returning void, which is why this wait is
        // separate from Start. It leaves Settle alone, so the caller carries on after a failure.
        // Waiting for no pending requests as well keeps the request count from changing
        // afterwards.
        ASSERT_TRUE(test::StepWithNetworkUntil(h, http, [&] {
            return daily->GetState() != DailyGame::State::Fetching && http.Pending() == 0;
        }));
    }
    size_t Asked() const { return server.Requests().size(); }

private:
    int _scenes = 0;
};

TEST(DailyGameTest, TodaysSeedIsFetchedOnceAndThenPlaysOffline) {
    DailyRun run;
    // The seed is negative on purpose, since the whole signed 32-bit range has to survive parsing.
    // The fields beyond day and seed do not stop the answer from being accepted.
    run.server.Answer("/daily/20261225", {.body = R"({"day":"20261225","seed":-228900312,"games":3,"best":null})"});
    DailyGame& first = run.Start();
    ASSERT_EQ(first.GetState(), DailyGame::State::Ready);
    EXPECT_EQ(first.Day(), "20261225");
    EXPECT_EQ(first.Seed(), -228900312);
    EXPECT_FALSE(first.Played());
    EXPECT_EQ(run.Asked(), 1u);

    // A later start the same day, with the service gone, still has the day's seed.
    DailyGame& offline = run.Start("http://127.0.0.1:9");
    EXPECT_EQ(offline.GetState(), DailyGame::State::Ready);
    EXPECT_EQ(offline.Seed(), -228900312);
    EXPECT_EQ(run.Asked(), 1u);
}

TEST(DailyGameTest, WithoutTodaysSeedItNeedsAConnection) {
    const int32_t dead = 2147483647;
    // Secures the premise of the dead seed case below: were this number a usable seed, refusing it
    // would prove nothing.
    ASSERT_TRUE(core::Random::IsDeadSeed(dead));
    struct Case {
        const char* name;
        TestReply reply;
    };
    // The first two fail by status and the others arrive as successful replies with an unusable
    // body. 4294967296 is 2 to the power of 32, which would wrap to the valid seed 0 if it were
    // narrowed without a range check.
    const Case cases[] = {
        {"not begun", {.status = 404, .body = "that day has not begun\n"}},
        {"no secret", {.status = 503, .body = "the daily game is not set up\n"}},
        {"another day", {.body = R"({"day":"20261224","seed":5})"}},
        {"seed as text", {.body = R"({"day":"20261225","seed":"5"})"}},
        {"fractional seed", {.body = R"({"day":"20261225","seed":5.5})"}},
        {"seed beyond 32 bits", {.body = R"({"day":"20261225","seed":4294967296})"}},
        {"dead seed", {.body = R"({"day":"20261225","seed":)" + std::to_string(dead) + "}"}},
        {"no JSON", {.body = "<html>"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new run for each case, so a seed wrongly accepted in one cannot be found by the next.
        DailyRun run;
        run.server.Answer("/daily/20261225", c.reply);
        EXPECT_EQ(run.Start().GetState(), DailyGame::State::NeedsConnection);
    }
    DailyRun unreachable;
    EXPECT_EQ(unreachable.Start("http://127.0.0.1:9").GetState(),
              DailyGame::State::NeedsConnection);
}

TEST(DailyGameTest, TheFirstFinishedGameIsTheResultAndLaterOnesPracticeUntilTheDayTurns) {
    DailyRun run;
    run.server.Answer("/daily/20261225", {.body = R"({"day":"20261225","seed":77})"});
    run.server.Answer("/daily/20261226", {.body = R"({"day":"20261226","seed":78})"});
    DailyGame& daily = run.Start();
    ASSERT_EQ(daily.GetState(), DailyGame::State::Ready);

    daily.GameFinished(12345, 9000);  // an ordinary game
    EXPECT_FALSE(daily.Played());
    EXPECT_FALSE(daily.IsPractice(77));
    daily.GameFinished(77, 400);
    daily.ResultPlaced(77, "12th of 340");
    EXPECT_TRUE(daily.IsPractice(77));
    EXPECT_FALSE(daily.IsPractice(12345));
    daily.GameFinished(77, 900);
    daily.ResultPlaced(78, "1st of 341");  // not today's board
    daily.GameFinished(77, 300);
    EXPECT_TRUE(daily.Played());
    EXPECT_EQ(daily.ResultScore(), 400);
    EXPECT_EQ(daily.ResultPlace(), "12th of 340");
    EXPECT_EQ(daily.BestScore(), 900);

    // Kept across starts.
    DailyGame& again = run.Start();
    EXPECT_TRUE(again.Played());
    EXPECT_EQ(again.ResultScore(), 400);
    EXPECT_EQ(again.ResultPlace(), "12th of 340");
    EXPECT_EQ(again.BestScore(), 900);

    // Past midnight: yesterday's seed no longer counts here, and the menu's refresh asks anew.
    run.now += std::chrono::hours(12);
    again.GameFinished(77, 5000);
    EXPECT_EQ(again.BestScore(), 900);
    again.Refresh();
    run.Settle();
    EXPECT_EQ(again.Day(), "20261226");
    EXPECT_EQ(again.Seed(), 78);
    EXPECT_FALSE(again.Played());
    EXPECT_FALSE(again.IsPractice(78));
    EXPECT_EQ(again.ResultPlace(), "");
    EXPECT_EQ(again.BestScore(), 0);
}

TEST(DailyGameTest, DayCaptionIsTheDateAndMonth) {
    EXPECT_EQ(DailyGame::DayCaption("20270105"), "5 JAN");
    EXPECT_EQ(DailyGame::DayCaption("20261231"), "31 DEC");
    EXPECT_EQ(DailyGame::DayCaption("20261301"), "20261301");
    EXPECT_EQ(DailyGame::DayCaption(""), "");
}

TEST(DailyGameTest, DayOfIsTheUtcDate) {
    EXPECT_EQ(DailyGame::DayOf(CHRISTMAS_NOON), "20261225");
    // The last second of a year and the first of the next fall on different days, and the case
    // after them is the last second of a leap day.
    EXPECT_EQ(DailyGame::DayOf(system_clock::from_time_t(1798761600 - 1)), "20261231");
    EXPECT_EQ(DailyGame::DayOf(system_clock::from_time_t(1798761600)), "20270101");
    EXPECT_EQ(DailyGame::DayOf(system_clock::from_time_t(1835395200 + 86399)), "20280229");
}

}  // namespace
}  // namespace kolbrisk::shell
