// The statistics client against a loopback statistics service: sessions and their stored
// counters across runs, the wire form of every request, idle expiry, the heartbeat, event
// batches, and switching off at the first unexpected answer.
#include "stats/StatsSender.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/Http.h"
#include "engine/Node.h"
#include "engine/Scene.h"
#include "engine/headless/Harness.h"
#include "support/NetworkFrames.h"
#include "support/TempFolder.h"
#include "support/TestHttpServer.h"

namespace kolbrisk::stats {
namespace {

using namespace std::chrono_literals;
using test::ReceivedRequest;
using test::TestHttpServer;
using test::TestReply;

// One run of the app with its statistics client.
struct StatsRun {
    // Members are built in this order and destroyed in reverse. The harness must come before the
    // sender, because AddSender creates the component in the harness's world, and the HTTP client
    // before the harness, so that the pointer handed to the world outlives it.
    TestHttpServer& server;
    engine::Http http;
    engine::Harness h;
    // Stands still until a test adds to it, so idle limits are crossed to the second without
    // waiting. Day stamps do not come from here but from the answer to /init.
    std::chrono::system_clock::time_point now{std::chrono::hours(24 * 365 * 54)};
    StatsSender& sender;

    explicit StatsRun(TestHttpServer& s, std::filesystem::path dataFolder = {})
        : server(s), h(std::move(dataFolder)), sender(AddSender()) {
        // Runs after AddSender, so the component already exists when the world gets its client.
        // Init therefore has to be a separate call after construction.
        h.world.http = &http;
    }

    // The clock handed to the component captures this, so a StatsRun must stay at one address for
    // as long as its sender lives.
    StatsSender& AddSender() {
        return h.world.CreateScene("Root")
            .CreateRoot(StatsSender::NODE_NAME)
            .AddComponent<StatsSender>([this] { return now; });
    }

    void Init() { sender.Init(server.BaseUrl(), StatsSender::APPLICATION_NAME); }

    bool UntilStarted() {
        return test::StepWithNetworkUntil(h, http, [&] { return sender.IsStarted(); });
    }
    bool Settle() { return test::SettleNetwork(h, http); }

    // Keeps the order of arrival and covers everything the server has received, including requests
    // of earlier runs against the same server.
    std::vector<ReceivedRequest> Sent(const std::string& path) const {
        std::vector<ReceivedRequest> found;
        for (const ReceivedRequest& r : server.Requests()) {
            if (r.path == path) {
                found.push_back(r);
            }
        }
        return found;
    }
    std::vector<std::string> Queries(const std::string& path) const {
        std::vector<std::string> queries;
        for (const ReceivedRequest& r : Sent(path)) {
            queries.push_back(r.query);
        }
        return queries;
    }
};

// A service that opens sessions and accepts everything.
void AnswerOk(TestHttpServer& server, const std::string& initAnswer = "abc12320240101") {
    // The default answer is 14 characters: a six-character session key, abc123, followed by the
    // eight-digit day 20240101.
    server.Answer("/init", {.body = initAnswer});
    server.Answer("/start", {.body = "ok"});
    server.Answer("/event", {.body = "ok"});
    server.Answer("/playing", {.body = "ok"});
}

TEST(StatsSenderTest, SessionOpensWithInitThenStartAndQueuedEventsFollow) {
    TestHttpServer server;
    AnswerOk(server);
    StatsRun run(server);
    run.Init();
    // Both events are raised before a single frame has run, so there is no session key yet. They
    // have to wait in the queue until /start is answered, then go out with the key from /init.
    run.sender.Event("start", {{"version", "0.1.0"}});
    run.sender.Event("load");
    ASSERT_TRUE(run.UntilStarted());
    ASSERT_TRUE(run.Settle());

    std::vector<ReceivedRequest> all = server.Requests();
    ASSERT_EQ(all.size(), 4u);
    EXPECT_EQ(all[0].method, "GET");
    EXPECT_EQ(all[0].path, "/init");
    EXPECT_EQ(all[0].query, "");
    EXPECT_EQ(all[1].path, "/start");
    EXPECT_EQ(all[1].query, "sk=abc123&gn=vuraravuvadadaz&ft=20240101&sn=1&snd=1");
    EXPECT_EQ(all[2].query, "sk=abc123&n=start&p1=version&pv1=0.1.0");
    EXPECT_EQ(all[3].query, "sk=abc123&n=load");
    EXPECT_EQ(run.h.prefs.GetString("stats.first-time"), "20240101");
    EXPECT_EQ(run.h.prefs.GetString("stats.current-day"), "20240101");
}

TEST(StatsSenderTest, EventParametersAreNumberedInTheirOrderAndEncoded) {
    TestHttpServer server;
    AnswerOk(server);
    StatsRun run(server);
    run.Init();
    ASSERT_TRUE(run.UntilStarted());
    run.sender.Event("game_over", {{"score", "5"}, {"max_number", "7"}});
    // The value holds an ampersand, which unencoded would end pv1 and begin another parameter. It
    // has to arrive as %26, and the spaces as %20.
    run.sender.Event("rate_ask", {{"answer", "yes & no"}});
    ASSERT_TRUE(run.Settle());
    EXPECT_EQ(run.Queries("/event"),
              (std::vector<std::string>{"sk=abc123&n=game_over&p1=score&pv1=5&p2=max_number&pv2=7",
                                        "sk=abc123&n=rate_ask&p1=answer&pv1=yes%20%26%20no"}));
}

// Each pass is a fresh client on the same data folder, so the counts can carry over only through
// storage. The run is local to the loop body and is gone before the next one opens the folder.
TEST(StatsSenderTest, SessionCountersSurviveRunsAndRestartEachDay) {
    TestHttpServer server;
    test::TempFolder folder;
    struct Run {
        const char* day;
        const char* expectedStart;
    };
    const Run runs[] = {
        {"20240101", "sk=abc123&gn=vuraravuvadadaz&ft=20240101&sn=1&snd=1"},
        {"20240101", "sk=abc123&gn=vuraravuvadadaz&ft=20240101&sn=2&snd=2"},
        {"20240102", "sk=abc123&gn=vuraravuvadadaz&ft=20240101&sn=3&snd=1"},
        {"20240102", "sk=abc123&gn=vuraravuvadadaz&ft=20240101&sn=4&snd=2"},
    };
    for (const Run& r : runs) {
        SCOPED_TRACE(r.day);
        // The service decides what day it is. The third answer moves to 20240102, so snd falls
        // back to 1 while sn goes on to 3 and ft keeps the first day.
        AnswerOk(server, std::string("abc123") + r.day);
        StatsRun run(server, folder.Path());
        run.Init();
        ASSERT_TRUE(run.UntilStarted());
        // The server outlives the runs and holds their /start requests too, so the last one
        // belongs to this run.
        EXPECT_EQ(run.Queries("/start").back(), r.expectedStart);
    }
}

TEST(StatsSenderTest, UnusableInitAnswerSwitchesTheClientOffBeforeAnySession) {
    struct Case {
        const char* name;
        TestReply init;
    };
    // The two status cases carry a well-formed 14-character body, so the status alone must be
    // enough to refuse the answer.
    const Case cases[] = {
        {"13 characters", {.body = "abc1232024010"}},
        {"15 characters", {.body = "abc123202401011"}},
        {"empty body", {.body = ""}},
        {"status 404", {.status = 404, .body = "abc12320240101"}},
        {"status 500", {.status = 500, .body = "abc12320240101"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestHttpServer server;
        AnswerOk(server);
        server.Answer("/init", c.init);
        StatsRun run(server);
        run.Init();
        run.sender.Event("load");
        ASSERT_TRUE(run.Settle());
        // Sixty more frames give a retry or a late send of the queued event the chance to show up
        // in the request count.
        run.h.Step(60);

        EXPECT_TRUE(run.sender.IsDisabled());
        EXPECT_EQ(server.RequestCount(), 1u);
        // The counters may be written only once an answer has been accepted. A failed start must
        // not count as a session or fix the first day.
        EXPECT_FALSE(run.h.prefs.HasKey("stats.first-time"));
        EXPECT_FALSE(run.h.prefs.HasKey("stats.session-number"));
        EXPECT_FALSE(run.h.prefs.HasKey("stats.session-number-today"));
        // Events are still taken, and never sent.
        run.sender.Event("game_over");
        // The two are load, queued before the failure, and game_over, raised after it.
        EXPECT_EQ(run.sender.QueuedEvents().size(), 2u);
    }
}

TEST(StatsSenderTest, RefusedConnectionSwitchesTheClientOff) {
    TestHttpServer server;
    StatsRun run(server);
    // The run needs a server to be built, but the client is pointed at a port where nothing
    // listens, so the failure is a connection error and not an HTTP answer.
    run.sender.Init("http://127.0.0.1:" + std::to_string(TestHttpServer::UnusedPort()),
                    StatsSender::APPLICATION_NAME);
    ASSERT_TRUE(
        test::StepWithNetworkUntil(run.h, run.http, [&] { return run.sender.IsDisabled(); }));
}

// The accented letter takes two bytes, so the answer is 15 bytes long. A byte count would refuse
// it, and cutting the key after six bytes would lose its last digit.
TEST(StatsSenderTest, InitAnswerCountsCharactersNotBytes) {
    TestHttpServer server;
    AnswerOk(server, "k\xC3\xA9y12320240101");  // "kéy123" and a day stamp: 14 characters
    StatsRun run(server);
    run.Init();
    ASSERT_TRUE(run.UntilStarted());
    EXPECT_EQ(run.sender.SessionKey(), "k\xC3\xA9y123");
    EXPECT_EQ(run.h.prefs.GetString("stats.first-time"), "20240101");
}

TEST(StatsSenderTest, InitAnswerThatIsNotUtf8IsRefusedEvenAtFourteenCharacters) {
    // The literals are split after the escapes because a hex escape swallows every hex digit that
    // follows, and b to f and the digits all are. The overlong case is 15 bytes, or 14 characters
    // if its pair counted as one, so length alone would not refuse it.
    const char* refused[] = {
        "\xFF"
        "bcdef20261225",  // a byte no UTF-8 text holds
        "\xC3"
        "bcdef20261225",  // a lead byte without its continuation
        "\xC0\xAF"
        "bcdef20261225",  // an overlong "/"
        "\xED\xA0\x80"
        "bcdef20261225",  // a surrogate
        "\xF4\x90\x80\x80"
        "bcdef2026122",           // above U+10FFFF
        "abcdef2026122\xE2\x82",  // cut off inside the last character
    };
    for (const char* answer : refused) {
        SCOPED_TRACE(testing::PrintToString(std::string(answer)));
        EXPECT_FALSE(StatsSender::ParseInitAnswer(answer).has_value());
    }
    // A valid four-byte character counts as one: 17 bytes, 14 characters. The key is then six
    // characters in nine bytes.
    const auto accepted = StatsSender::ParseInitAnswer(
        "\xF0\x9F\x98\x80"
        "bcdef20261225");
    ASSERT_TRUE(accepted.has_value());
    EXPECT_EQ(accepted->key,
              "\xF0\x9F\x98\x80"
              "bcdef");
    EXPECT_EQ(accepted->todayDate, "20261225");
}

TEST(StatsSenderTest, AnyAnswerButLowerCaseOkSwitchesTheClientOff) {
    struct Case {
        const char* name;
        const char* path;
        TestReply reply;
    };
    const Case cases[] = {
        {"start OK", "/start", {.body = "OK"}},
        {"start ok with a line feed", "/start", {.body = "ok\n"}},
        {"start 500", "/start", {.status = 500, .body = "ok"}},
        {"event fail", "/event", {.body = "fail"}},
        {"playing dropped", "/playing", {.drop = true}},
    };
    // The failure strikes at a different point in each case: /start and /event fail in the first
    // Settle, while /playing needs the 61 seconds to make a heartbeat due. The check for the
    // disabled state therefore comes after both.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestHttpServer server;
        AnswerOk(server);
        server.Answer(c.path, c.reply);
        StatsRun run(server);
        run.Init();
        run.sender.Event("first");
        ASSERT_TRUE(run.Settle());
        run.now += 61s;
        run.sender.Playing();
        ASSERT_TRUE(run.Settle());
        ASSERT_TRUE(run.sender.IsDisabled());

        // Nothing more goes out in this run.
        const size_t sent = server.RequestCount();
        // 700 seconds is past both the heartbeat's minute and the ten idle minutes, so a client
        // still switched on would send something here.
        run.now += 700s;
        run.sender.Event("after");
        run.sender.Playing();
        ASSERT_TRUE(run.Settle());
        EXPECT_EQ(server.RequestCount(), sent);
    }
}

TEST(StatsSenderTest, FailedEventStillLetsTheRestOfItsBatchGo) {
    TestHttpServer server;
    AnswerOk(server);
    server.Answer("/event", {.body = "no"});
    StatsRun run(server);
    run.Init();
    ASSERT_TRUE(run.UntilStarted());
    // Both events are raised before the next frame, so they form one batch. The refusal of the
    // first switches the client off, yet the second is still sent.
    run.sender.Event("one");
    run.sender.Event("two");
    ASSERT_TRUE(run.Settle());
    EXPECT_TRUE(run.sender.IsDisabled());
    EXPECT_EQ(run.Queries("/event"),
              (std::vector<std::string>{"sk=abc123&n=one", "sk=abc123&n=two"}));
}

TEST(StatsSenderTest, EventsRaisedDuringABatchFollowItInOrderUnderTheSameKey) {
    TestHttpServer server;
    AnswerOk(server);
    // The delay keeps e1's answer outstanding, so that e3 and e4 are raised while the batch is
    // still running.
    server.Answer("/event", {.body = "ok", .delaySeconds = 0.05});
    StatsRun run(server);
    run.Init();
    ASSERT_TRUE(run.UntilStarted());
    run.sender.Event("e1");
    run.sender.Event("e2");
    run.h.Step();  // the batch of e1 and e2 is under way
    // Starting a batch takes its events out of the queue. What is queued from here on belongs to
    // the next batch.
    ASSERT_TRUE(run.sender.QueuedEvents().empty());
    run.sender.Event("e3");
    run.sender.Event("e4");
    EXPECT_EQ(run.sender.QueuedEvents().size(), 2u);
    ASSERT_TRUE(run.Settle());

    EXPECT_EQ(run.Queries("/event"),
              (std::vector<std::string>{"sk=abc123&n=e1", "sk=abc123&n=e2", "sk=abc123&n=e3",
                                        "sk=abc123&n=e4"}));
    EXPECT_EQ(run.Sent("/init").size(), 1u);
}

TEST(StatsSenderTest, EventAfterMoreThanTenIdleMinutesOpensANewSessionFirst) {
    struct Case {
        std::chrono::seconds idle;
        bool newSession;
    };
    // The two cases sit on either side of the limit: exactly 600 seconds keeps the session, one
    // more second ends it.
    for (const Case c : {Case{600s, false}, Case{601s, true}}) {
        SCOPED_TRACE(c.idle.count());
        TestHttpServer server;
        AnswerOk(server);
        StatsRun run(server);
        run.Init();
        run.sender.Event("before");
        ASSERT_TRUE(run.UntilStarted());
        ASSERT_TRUE(run.Settle());

        // Changed only after the first session has settled, so the new key and day can show up
        // only if the client asks /init again.
        AnswerOk(server, "new45620240102");
        run.now += c.idle;
        run.sender.Event("after");
        ASSERT_TRUE(run.Settle());

        std::vector<ReceivedRequest> all = server.Requests();
        ASSERT_FALSE(all.empty());
        if (c.newSession) {
            // Three requests of the first session (/init, /start, /event) and the same three
            // again. Without a new session just one event is added, which makes four.
            ASSERT_EQ(all.size(), 6u);
            EXPECT_EQ(all[3].path, "/init");
            // The stored counters carry on within the same run: sn rises to 2, while snd restarts
            // at 1 because the new answer brings the next day.
            EXPECT_EQ(all[4].query, "sk=new456&gn=vuraravuvadadaz&ft=20240101&sn=2&snd=1");
            EXPECT_EQ(all[5].query, "sk=new456&n=after");
        } else {
            ASSERT_EQ(all.size(), 4u);
            EXPECT_EQ(all[3].query, "sk=abc123&n=after");
        }
    }
}

TEST(StatsSenderTest, TouchAfterAMinuteSendsOneHeartbeatWhichResetsTheTime) {
    TestHttpServer server;
    AnswerOk(server);
    StatsRun run(server);
    run.Init();
    ASSERT_TRUE(run.UntilStarted());

    run.now += 60s;
    run.sender.Playing();  // exactly a minute: not yet
    ASSERT_TRUE(run.Settle());
    EXPECT_TRUE(run.Sent("/playing").empty());

    run.now += 1s;
    // Two calls in the same frame must give one request. The clock then stays put, so the later
    // call finds no time passed since the heartbeat.
    run.sender.Playing();
    run.sender.Playing();
    ASSERT_TRUE(run.Settle());
    run.sender.Playing();  // right after the heartbeat
    ASSERT_TRUE(run.Settle());
    EXPECT_EQ(run.Queries("/playing"), (std::vector<std::string>{"sk=abc123"}));
}

TEST(StatsSenderTest, DueHeartbeatIsDroppedWhenEventsGoInTheSameFrame) {
    TestHttpServer server;
    AnswerOk(server);
    StatsRun run(server);
    run.Init();
    ASSERT_TRUE(run.UntilStarted());
    run.now += 61s;
    // No frame runs between the two calls, so the heartbeat is due but unsent when the event joins
    // the queue. The sender has to choose between them in one step, and only the event goes out.
    run.sender.Playing();
    run.sender.Event("share");
    ASSERT_TRUE(run.Settle());
    EXPECT_TRUE(run.Sent("/playing").empty());
    EXPECT_EQ(run.Sent("/event").size(), 1u);
}

TEST(StatsSenderTest, ServiceIsFoundByItsNodeAndMayBeAbsent) {
    engine::Harness h;
    EXPECT_EQ(StatsSender::Find(), nullptr);
    EXPECT_THROW(StatsSender::Get(), std::logic_error);
    // The node name is written out here instead of taken from NODE_NAME, so the test also fails if
    // the constant changes. No Init is needed to be found.
    StatsSender& sender =
        h.world.CreateScene("Root").CreateRoot("StatsSender").AddComponent<StatsSender>();
    EXPECT_EQ(StatsSender::Find(), &sender);
    EXPECT_EQ(&StatsSender::Get(), &sender);
}

}  // namespace
}  // namespace kolbrisk::stats
