// The game's network clients against loopback peers that misbehave on purpose: a stall after the
// headers, a drip of one byte a second, 100 MB, invalid UTF-8, a close in mid-body and a
// redirect. All four clients run at once in one world, as in the app; each must end with its
// own failure within its time-out while the frames keep coming and memory stays bounded. The
// longest frame is printed for the record, never asserted.
#include <gtest/gtest.h>

#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <iostream>
#include <string>
#include <thread>

#include "engine/Http.h"
#include "engine/Node.h"
#include "engine/Scene.h"
#include "engine/headless/Harness.h"
#include "scores/ScoreSender.h"
#include "scores/ShareScoreClient.h"
#include "shell/Gdpr.h"
#include "stats/StatsSender.h"
#include "support/TestHttpServer.h"

namespace kolbrisk {
namespace {

using test::TestHttpServer;
using test::TestReply;

// Shorter than the clients' own 5 s so the table runs quickly; the location request keeps its
// fixed 2 s.
constexpr double CLIENT_TIMEOUT_SECONDS = 1.5;

// Peak resident memory of this process, in MiB.
long PeakMebibytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024;
}

// What each path would answer if the peer behaved: the failures below come from the transport.
struct Answers {
    std::string share = R"({"url":"s/Ab3xYz"})";
    std::string rank = R"({"comparison24h":{"higherThan":3,"lowerThan":1},"shareId":"Ab3xYz"})";
    std::string location = "N";
    std::string init = "abcdef20261225";
};

struct Peer {
    const char* name;
    // The reply of every path, made from the body it would have sent.
    TestReply (*reply)(const std::string& body);
    // The statistics client has no time-out of its own (the engine's 30 s default), so it is left
    // out where only a time-out can end the request.
    bool stats;
    Answers answers{};
};

const std::vector<core::TurnData> MOVES = {{3, 9, 30}, {12, 13, 90}};

struct Clients {
    TestHttpServer server;
    engine::Http http;
    engine::Harness h;
    engine::Scene& root = h.world.CreateScene("Root");
    stats::StatsSender& stats = root.CreateRoot("StatsSender").AddComponent<stats::StatsSender>();
    shell::Gdpr* gdpr = nullptr;
    scores::ScoreSender& score = root.CreateRoot("ScoreSender").AddComponent<scores::ScoreSender>();
    scores::ShareScoreClient& share =
        root.CreateRoot("ShareScoreClient").AddComponent<scores::ShareScoreClient>();
    engine::RoutineHandle sharing;
    bool withStats;

    explicit Clients(const Peer& peer) : withStats(peer.stats) {
        h.world.http = &http;
        server.Answer("/share", peer.reply(peer.answers.share));
        server.Answer(scores::ScoreSender::PATH, peer.reply(peer.answers.rank));
        server.Answer(shell::Gdpr::PATH, peer.reply(peer.answers.location));
        server.Answer("/init", peer.reply(peer.answers.init));
        // A session would start if the init answer were taken: only that answer decides.
        server.Answer("/start", {.body = "ok"});
        if (peer.stats) {
            stats.Init(server.BaseUrl(), stats::StatsSender::APPLICATION_NAME);
        }
        gdpr = &root.CreateRoot("Gdpr").AddComponent<shell::Gdpr>(server.BaseUrl());
        score.baseUrl = server.BaseUrl();
        score.requestTimeoutSeconds = CLIENT_TIMEOUT_SECONDS;
        score.gameNumber = [] { return 3; };
        score.StartGame();
        score.SendScore(42, 120, 5, MOVES);
        share.siteUrl = server.BaseUrl();
        share.requestTimeoutSeconds = CLIENT_TIMEOUT_SECONDS;
        sharing = share.StartRoutine(share.Share("Ab3xYz"));
    }

    bool AllEnded() const {
        const bool scoreEnded =
            score.state != scores::SendState::Prepared && score.state != scores::SendState::Sending;
        return scoreEnded && sharing.IsDone() &&
               gdpr->GdprLocation != shell::GdprLocation::FETCHING &&
               (!withStats || stats.IsDisabled() || stats.IsStarted());
    }
};

TEST(HostilePeerTest, EveryClientEndsWithItsFailureWhileTheFramesGoOn) {
    const Peer peers[] = {
        {"stall after the headers",
         [](const std::string& b) { return TestReply{.body = b, .stall = true}; }, false},
        {"one byte a second",
         [](const std::string& b) {
             return TestReply{.body = b + std::string(8, ' '), .dripSeconds = 1};
         },
         false},
        {"100 MB", [](const std::string&) { return TestReply{.generatedBytes = 100u << 20}; },
         true},
        // Well-formed answers but for one byte that is not UTF-8; the init answer still has its
        // 14 characters.
        {"invalid UTF-8",
         [](const std::string& b) { return TestReply{.body = b}; },
         true,
         {.share = "{\"url\":\"s/\xff"
                   "b3xYz\"}",
          .rank = "{\"shareId\":\"Ab\xc3(xYz\"}",
          .location = "N\xff",
          .init = "\xff"
                  "bcdef20261225"}},
        {"close in mid-body",
         [](const std::string& b) {
             return TestReply{.body = b + std::string(64, ' '), .closeAfterBytes = b.size() / 2};
         },
         true},
        {"redirect",
         [](const std::string&) {
             return TestReply{.status = 302, .headers = {{"Location", "/elsewhere"}}};
         },
         true},
    };
    for (const Peer& peer : peers) {
        SCOPED_TRACE(peer.name);
        Clients clients(peer);
        clients.server.Answer("/elsewhere", {.body = peer.answers.share});
        const long memoryBefore = PeakMebibytes();
        const auto start = std::chrono::steady_clock::now();
        double longestFrame = 0;
        int frames = 0;
        // The guard is well above every time-out: a client still waiting then has hung.
        while (!clients.AllEnded() &&
               std::chrono::steady_clock::now() - start < std::chrono::seconds(10)) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            const auto frameStart = std::chrono::steady_clock::now();
            clients.h.Step();
            longestFrame = std::max(longestFrame, std::chrono::duration<double>(
                                                      std::chrono::steady_clock::now() - frameStart)
                                                      .count());
            ++frames;
        }
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        std::cout << "[ hostile  ] " << peer.name << ": ended after " << seconds << " s, " << frames
                  << " frames, longest frame " << longestFrame * 1000 << " ms, peak memory "
                  << memoryBefore << " -> " << PeakMebibytes() << " MiB\n";

        EXPECT_EQ(clients.score.state, scores::SendState::Error);
        EXPECT_TRUE(clients.sharing.IsDone());
        EXPECT_TRUE(clients.share.error);
        EXPECT_TRUE(clients.share.shareUrl.empty());
        EXPECT_EQ(clients.gdpr->GdprLocation, shell::GdprLocation::ERROR);
        if (peer.stats) {
            EXPECT_TRUE(clients.stats.IsDisabled());
            EXPECT_FALSE(clients.stats.IsStarted());
        }
        // Nothing followed the redirect.
        for (const test::ReceivedRequest& request : clients.server.Requests()) {
            EXPECT_NE(request.path, "/elsewhere");
        }
        // No answer is held beyond the 1 MiB cap, so 100 MB never reaches memory. The margin is
        // the peer's own sending, in this process, and what a sanitizer keeps of freed memory.
        EXPECT_LT(PeakMebibytes() - memoryBefore, 64);
    }
}

}  // namespace
}  // namespace kolbrisk
