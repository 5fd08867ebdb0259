// A challenge by link on the player's side: the site's answer read strictly, the shared game
// fetched once for a share id of the site's form, and handed over only once.
#include "shell/ChallengeGame.h"

#include <gtest/gtest.h>

#include "engine/Http.h"
#include "engine/Scene.h"
#include "engine/headless/Harness.h"
#include "support/NetworkFrames.h"
#include "support/TestHttpServer.h"

namespace kolbrisk::shell {
namespace {

TEST(ChallengeGameTest, TheAnswerGivesALiveSeedAndTheScoreToBeat) {
    using Game = std::optional<std::pair<int32_t, int>>;
    const std::pair<const char*, Game> cases[] = {
        {R"({"seed": -5, "moves": [[1, 2], [3, 4]], "score": 1234})", Game({-5, 1234})},
        {R"({"seed": 7, "score": 0})", Game({7, 0})},
        {R"({"seed": 2147483647, "score": 10})", std::nullopt},  // a dead seed
        {R"({"seed": 7, "score": -1})", std::nullopt},
        {R"({"seed": 7})", std::nullopt},
        {R"({"score": 7})", std::nullopt},
        {R"({"seed": "7", "score": 1})", std::nullopt},
        {R"({"seed": 7.5, "score": 1})", std::nullopt},
        {R"({"seed": 4294967296, "score": 1})", std::nullopt},
        {"[7, 1]", std::nullopt},
        {"not json", std::nullopt},
    };
    for (const auto& [body, game] : cases) {
        EXPECT_EQ(ChallengeGame::FromAnswer(body), game) << body;
    }
}

struct ChallengeRun {
    test::TestHttpServer server;
    engine::Http http;
    engine::Harness h;
    ChallengeGame* challenge = nullptr;

    // The site answers `reply` for share id "Zz9"; the game was started for `shareId`, with the
    // site at `siteUrl` when one is given.
    ChallengeRun(const std::string& shareId, std::optional<test::TestReply> reply,
                 std::string siteUrl = {}) {
        h.world.http = &http;
        if (reply) {
            server.Answer("/s/Zz9/game", *reply);
        }
        engine::Scene& root = h.world.CreateScene("Root");
        challenge = &root.CreateRoot(ChallengeGame::NODE_NAME)
                         .AddComponent<ChallengeGame>(
                             siteUrl.empty() ? server.BaseUrl() : siteUrl, shareId);
        EXPECT_TRUE(test::StepWithNetworkUntil(h, http, [&] {
            return challenge->GetState() != ChallengeGame::State::Fetching && http.Pending() == 0;
        }));
    }
};

TEST(ChallengeGameTest, TheSharedGameIsFetchedOnceAndHandedOverOnce) {
    ChallengeRun run("Zz9", test::TestReply{.body = R"({"seed": 99, "moves": [[0, 6]], "score": 4321})"});
    ASSERT_EQ(run.challenge->GetState(), ChallengeGame::State::Ready);
    EXPECT_EQ(run.challenge->Take(), std::make_pair(99, 4321));
    EXPECT_EQ(run.challenge->Take(), std::nullopt) << "the menu opens it once";
    EXPECT_EQ(run.server.Requests().size(), 1u);
}

TEST(ChallengeGameTest, AnUnknownOrMalformedShareIdIsNoChallenge) {
    // One world at a time.
    {
        ChallengeRun unknown("Zz9", test::TestReply{.status = 404, .body = "unknown share id\n"});
        EXPECT_EQ(unknown.challenge->GetState(), ChallengeGame::State::Failed);
        EXPECT_EQ(unknown.challenge->Take(), std::nullopt);
    }
    {
        // Never put into an address: it could reach another path of the site.
        ChallengeRun hostile("../isg?x=", std::nullopt);
        EXPECT_EQ(hostile.challenge->GetState(), ChallengeGame::State::Failed);
        EXPECT_TRUE(hostile.server.Requests().empty());
    }
    ChallengeRun none("", std::nullopt);
    EXPECT_EQ(none.challenge->GetState(), ChallengeGame::State::None);
    EXPECT_TRUE(none.server.Requests().empty());
}

// Offline, the menu says the challenge needs a connection rather than that it does not exist.
TEST(ChallengeGameTest, NoAnswerOrABusySiteNeedsAConnection) {
    {
        // Port 1 on loopback: refused at once.
        ChallengeRun unreachable("Zz9", std::nullopt, "http://127.0.0.1:1");
        EXPECT_EQ(unreachable.challenge->GetState(), ChallengeGame::State::NeedsConnection);
    }
    ChallengeRun busy("Zz9", test::TestReply{.status = 502, .body = "bad gateway\n"});
    EXPECT_EQ(busy.challenge->GetState(), ChallengeGame::State::NeedsConnection);
    EXPECT_EQ(busy.challenge->Take(), std::nullopt);
}

}  // namespace
}  // namespace kolbrisk::shell
