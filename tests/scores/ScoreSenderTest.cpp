// The score submission client in a headless world against a loopback score service: the body it
// sends, the answer it keeps, the retry every 5 seconds after each kind of failure, and the games
// left unanswered, kept in the data folder and sent later, oldest first, once each.
#include "scores/ScoreSender.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "engine/Http.h"
#include "engine/Node.h"
#include "engine/headless/Harness.h"
#include "support/TempFolder.h"
#include "support/TestHttpServer.h"

namespace kolbrisk::scores {
namespace {

using engine::Harness;
using engine::Http;
using test::TestHttpServer;
using test::TestReply;

const char* RANK_ANSWER = R"({"comparison24h": {"higherThan": 87, "lowerThan": 13,
  "higherThanPercent": 87, "lowerThanPercent": 13}, "shareId": "Ab3xYz"})";

const std::vector<core::TurnData> MOVES = {{3, 9, 30}, {12, 13, -5}, {40, 41, 0}};

struct Service {
    TestHttpServer server;  // outlives the client below
    Http http;
    Harness h;
    int32_t games = 12;
    ScoreSender& sender;

    explicit Service(std::filesystem::path data = {})
        : h(std::move(data)), sender(AddSender(h, http)) {
        sender.baseUrl = server.BaseUrl();
        sender.gameNumber = [this] { return games; };
        sender.StartGame();
    }

    static ScoreSender& AddSender(Harness& h, Http& http) {
        h.world.http = &http;
        return h.world.CreateScene("Game").CreateRoot("ScoreSender").AddComponent<ScoreSender>();
    }

    // One frame, the network stepped first as the app's loop does.
    void Frame() {
        http.Step();
        h.Step();
    }

    // Frames until `done` holds; waits real time only while a transfer is under way. The limit
    // guards against a hung test and is not a timing check.
    bool FramesUntil(const std::function<bool()>& done, int maxFrames = 3000) {
        for (int i = 0; i < maxFrames && !done(); ++i) {
            if (http.Pending() > 0) {
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
            Frame();
        }
        return done();
    }

    bool UntilState(SendState wanted) {
        return FramesUntil([&] { return sender.state == wanted; });
    }

    // `frames` frames with the network stepped, whatever happens.
    void Frames(int frames) {
        FramesUntil([] { return false; }, frames);
    }

    double GameTime() const { return h.world.time().time; }
};

std::optional<protocol::ScoreSubmission> Received(const test::ReceivedRequest& request) {
    std::vector<uint8_t> body(request.body.begin(), request.body.end());
    return protocol::ScoreSubmission::ReadBody(body);
}

TEST(ScoreSenderTest, FinishedGameIsSentOnceAndTheAnswerKept) {
    Service s;
    s.server.Answer(ScoreSender::PATH, {.status = 200, .body = RANK_ANSWER});
    s.sender.SendScore(123456, 4567, 300, MOVES);
    EXPECT_EQ(s.sender.state, SendState::Prepared);
    s.Frame();
    EXPECT_EQ(s.sender.state, SendState::Sending);
    ASSERT_TRUE(s.UntilState(SendState::Finished));

    ASSERT_TRUE(s.sender.globalRank);
    EXPECT_EQ(s.sender.globalRank->Comparison24h.HigherThanPercent, 87.0f);
    EXPECT_EQ(s.sender.globalRank->ShareId, "Ab3xYz");
    std::vector<test::ReceivedRequest> received = s.server.Requests();
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].method, "PUT");
    EXPECT_EQ(received[0].path, "/addscore/2/1");
    std::optional<protocol::ScoreSubmission> sent = Received(received[0]);
    ASSERT_TRUE(sent.has_value());
    EXPECT_EQ(sent->random1, s.sender.random1);
    EXPECT_EQ(sent->random2, s.sender.random2);
    EXPECT_EQ(sent->gameNumber, 12);
    EXPECT_EQ(sent->score, 4567);
    EXPECT_EQ(sent->maxNumber, 44);
    EXPECT_EQ(sent->seed, 123456);
    EXPECT_EQ(sent->turns, MOVES);

    // The answer stays for the panels until another game is answered.
    std::shared_ptr<const protocol::GlobalRank> answer = s.sender.globalRank;
    s.sender.StartGame();
    s.Frame();
    EXPECT_EQ(s.sender.state, SendState::Idle);
    EXPECT_EQ(s.sender.globalRank, answer);
    EXPECT_EQ(s.server.RequestCount(), 1u);
}

TEST(ScoreSenderTest, EachFailureGivesErrorAndANewAttemptFiveSecondsLater) {
    struct Case {
        const char* name;
        TestReply reply;
        bool refused;
    };
    const Case cases[] = {
        {"status 500", {.status = 500, .body = RANK_ANSWER}, false},
        {"status 404", {.status = 404}, false},
        {"refused connection", {}, true},
        {"time-out", {.status = 200, .body = RANK_ANSWER, .delaySeconds = 3}, false},
        {"200 that is not a global rank", {.status = 200, .body = "ok"}, false},
        {"200 with a JSON array", {.status = 200, .body = "[{\"shareId\": \"a\"}]"}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Service s;
        s.sender.requestTimeoutSeconds = 0.3;
        s.server.Answer(ScoreSender::PATH, c.reply);
        if (c.refused) {
            s.sender.baseUrl = "http://127.0.0.1:" + std::to_string(TestHttpServer::UnusedPort());
        }
        s.sender.SendScore(1, 10, 5, MOVES);
        ASSERT_TRUE(s.UntilState(SendState::Error));
        EXPECT_EQ(s.sender.retryTimeout, ScoreSender::RETRY_SECONDS);
        EXPECT_FALSE(s.sender.globalRank);
        double failedAt = s.GameTime();

        ASSERT_TRUE(s.UntilState(SendState::Sending));
        EXPECT_NEAR(s.GameTime() - failedAt, 5.0, 1.5 / 60);
        EXPECT_EQ(s.sender.retryTimeout, 0.0f);
        if (!c.refused) {
            EXPECT_TRUE(s.FramesUntil([&] { return s.server.RequestCount() == 2; }));
        }
    }
}

TEST(ScoreSenderTest, RetryBuildsTheBodyAnewAndFinishesWhenTheServiceAnswers) {
    Service s;
    s.server.Answer(ScoreSender::PATH, {.status = 500});
    s.sender.SendScore(77, 900, 8, MOVES);
    ASSERT_TRUE(s.UntilState(SendState::Error));

    // Meanwhile the tag was replaced and another game was counted.
    s.sender.random2 = {1, 2, 3, 4};
    s.games = 40000;
    s.server.Answer(ScoreSender::PATH, {.status = 200, .body = RANK_ANSWER});
    ASSERT_TRUE(s.UntilState(SendState::Finished));

    std::vector<test::ReceivedRequest> received = s.server.Requests();
    ASSERT_EQ(received.size(), 2u);
    std::optional<protocol::ScoreSubmission> first = Received(received[0]);
    std::optional<protocol::ScoreSubmission> second = Received(received[1]);
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->gameNumber, 12);
    EXPECT_EQ(second->gameNumber, protocol::ScoreSubmission::MAX_GAME_NUMBER);
    EXPECT_EQ(second->random2, (std::array<uint8_t, 4>{1, 2, 3, 4}));
    EXPECT_EQ(second->random1, first->random1);
    EXPECT_EQ(second->turns, MOVES);
    ASSERT_TRUE(s.sender.globalRank);
}

// The seeds of the submissions the server received, in order.
std::vector<int32_t> SeedsReceived(const TestHttpServer& server) {
    std::vector<int32_t> seeds;
    for (const test::ReceivedRequest& request : server.Requests()) {
        const std::optional<protocol::ScoreSubmission> submission = Received(request);
        seeds.push_back(submission ? submission->seed : -1);
    }
    return seeds;
}

TEST(ScoreSenderTest, ANewGameLeavesTheUnansweredOneToBeSentInTheBackground) {
    Service s;
    s.server.Answer(ScoreSender::PATH, {.status = 500});
    s.sender.SendScore(1, 10, 5, MOVES);
    ASSERT_TRUE(s.UntilState(SendState::Error));

    s.sender.StartGame();
    EXPECT_EQ(s.sender.state, SendState::Idle);
    // Tried again every 5 seconds, with the body of its last attempt.
    ASSERT_TRUE(s.FramesUntil([&] { return s.server.RequestCount() == 3; }, 12 * 60 + 30));
    EXPECT_EQ(s.server.Requests()[1].body, s.server.Requests()[0].body);
    EXPECT_EQ(s.server.Requests()[2].body, s.server.Requests()[0].body);
    s.server.Answer(ScoreSender::PATH, {.status = 200, .body = RANK_ANSWER});
    ASSERT_TRUE(s.FramesUntil([&] { return s.server.RequestCount() == 4; }));
    s.Frames(12 * 60);
    EXPECT_EQ(s.server.RequestCount(), 4u);
    EXPECT_EQ(s.sender.state, SendState::Idle);
    EXPECT_FALSE(s.sender.globalRank) << "an old game's rank is no answer for this one";
    EXPECT_FALSE(s.h.world.storage().Exists(PendingScores::FILE_NAME));
}

TEST(ScoreSenderTest, AnswerArrivingAfterTheGameWasAbandonedChangesNothing) {
    for (int status : {500, 200}) {
        SCOPED_TRACE(status);
        Service s;
        s.server.Answer(ScoreSender::PATH,
                        {.status = status, .body = RANK_ANSWER, .delaySeconds = 0.2});
        s.sender.SendScore(1, 10, 5, MOVES);
        s.Frame();
        ASSERT_EQ(s.sender.state, SendState::Sending);

        s.sender.StartGame();
        ASSERT_TRUE(s.FramesUntil([&] { return s.http.Pending() == 0; }));
        EXPECT_EQ(s.sender.state, SendState::Idle);
        EXPECT_FALSE(s.sender.globalRank);
        // An answered game is not sent again; an unanswered one is, after 5 seconds.
        const size_t expected = status == 200 ? 1u : 2u;
        s.FramesUntil([&] { return s.server.RequestCount() == expected && s.http.Pending() == 0; },
                      8 * 60);
        s.Frames(60);
        EXPECT_EQ(s.server.RequestCount(), expected);
        EXPECT_EQ(s.sender.state, SendState::Idle);
        EXPECT_FALSE(s.sender.globalRank);
    }
}

// Offline for three games, one of them closed before it finished sending: once the service
// answers, the older games go first, oldest first, then the current one, each exactly once,
// and the current one's answer is the panel's.
TEST(ScoreSenderTest, UnansweredGamesGoOutOldestFirstOnceTheServiceAnswers) {
    test::TempFolder data;
    {
        Service closed(data.Path());
        closed.server.Answer(ScoreSender::PATH, {.status = 500});
        closed.sender.SendScore(1, 10, 5, MOVES);
        ASSERT_TRUE(closed.UntilState(SendState::Error));
        closed.sender.StartGame();
        closed.sender.SendScore(2, 20, 5, MOVES);
        ASSERT_TRUE(closed.UntilState(SendState::Error));
        // Only the oldest was tried: the second waits behind it.
        EXPECT_EQ(SeedsReceived(closed.server), (std::vector<int32_t>{1, 1}));
    }
    // The page was closed; it opens again, offline, and a third game ends.
    Service s(data.Path());
    s.server.Answer(ScoreSender::PATH, {.status = 0, .drop = true});
    s.sender.SendScore(3, 30, 5, MOVES);
    ASSERT_TRUE(s.UntilState(SendState::Error));
    s.server.Answer(ScoreSender::PATH, {.status = 200, .body = RANK_ANSWER});
    ASSERT_TRUE(s.UntilState(SendState::Finished));
    s.Frames(12 * 60);
    std::vector<int32_t> seeds = SeedsReceived(s.server);
    // The offline attempt of the oldest, then each game once.
    EXPECT_EQ(seeds, (std::vector<int32_t>{1, 1, 2, 3}));
    ASSERT_TRUE(s.sender.globalRank);
    EXPECT_FALSE(s.h.world.storage().Exists(PendingScores::FILE_NAME));
}

TEST(ScoreSenderTest, StartGameDrawsAFreshKeyAndEveryTurnAFreshTag) {
    Service s;
    std::array<uint8_t, 10> key = s.sender.random1;
    std::array<uint8_t, 4> tag = s.sender.random2;
    s.sender.StartNewTurn();
    EXPECT_EQ(s.sender.random1, key);
    EXPECT_NE(s.sender.random2, tag);
    s.sender.StartGame();
    EXPECT_NE(s.sender.random1, key);
}

}  // namespace
}  // namespace kolbrisk::scores
