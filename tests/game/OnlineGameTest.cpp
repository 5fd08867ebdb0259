// The game scene online, against loopback score and statistics services: a finished game is
// submitted with every move and the integrity tag of its last settled sequence, a restored game
// reports its load and submits its whole move list, and touches on the board are reported as
// activity.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "engine/Http.h"
#include "engine/Node.h"
#include "engine/Prefs.h"
#include "engine/Scene.h"
#include "engine/Storage.h"
#include "engine/headless/Harness.h"
#include "game/BarrierPoints.h"
#include "game/GameController.h"
#include "protocol/IntegrityTag.h"
#include "protocol/ScoreSubmission.h"
#include "rules/Grid.h"
#include "rules/MoveController.h"
#include "scenes/GameScene.h"
#include "scenes/GreedyPlayer.h"
#include "scenes/HeadlessGame.h"
#include "scenes/Replay.h"
#include "scores/ScoreSender.h"
#include "shell/PlayerStats.h"
#include "stats/StatsSender.h"
#include "support/NetworkFrames.h"
#include "support/TempFolder.h"
#include "support/TestHttpServer.h"

namespace kolbrisk::game {
namespace {

using protocol::ComputeIntegrityTag;
using scenes::HeadlessGame;
using test::TestHttpServer;

constexpr int SEED = 43;  // a greedy game that ends in game over

// The finished-game test needs an answer the sender can read, since it asks for globalRank to be
// set afterwards.
const char* RANK_ANSWER = R"({"comparison24h": {"higherThanPercent": 50}, "shareId": "Ab3"})";

// Must run before a game connects. The /init body begins with abc123, the value that the event
// queries checked below carry as sk.
void AnswerAll(TestHttpServer& server) {
    server.Answer(scores::ScoreSender::PATH, {.body = RANK_ANSWER});
    server.Answer("/init", {.body = "abc12320240101"});
    server.Answer("/start", {.body = "ok"});
    server.Answer("/event", {.body = "ok"});
    server.Answer("/playing", {.body = "ok"});
}

// The player's records, kept apart from the game's own data folder.
struct Records {
    // Each member is built from the one above it, so the order of declaration matters: folder,
    // storage, prefs, stats. Destruction runs the other way, and the folder goes last.
    test::TempFolder folder;
    engine::Storage storage{folder.Path()};
    engine::Prefs prefs{storage};
    shell::PlayerStats stats{prefs};
};

// Both addresses lead to the same server, so the tests tell score and statistics traffic apart by
// path. The services keep a bare pointer to records.stats, so declare the Records before the game
// that uses them.
scenes::GameServices Online(const TestHttpServer& server, Records& records) {
    scenes::GameServices services;
    services.playerStats = &records.stats;
    services.addresses.score = server.BaseUrl();
    services.addresses.stats = server.BaseUrl();
    return services;
}

// Plays greedy moves until the game is over or `moves` have been played.
void PlayGreedily(HeadlessGame& game, int moves = 1000) {
    // A failed ASSERT in this helper leaves the helper and not the test, so callers check
    // IsGameOver() themselves afterwards.
    for (int k = 0; k < moves && !game.IsGameOver(); ++k) {
        std::optional<std::pair<int, int>> move = scenes::GreedyMove(game);
        ASSERT_TRUE(move);
        ASSERT_EQ(game.Play(move->first, move->second), std::nullopt) << "move " << k;
        // The last move is left out because no new turn follows it: random2 then still holds the
        // tag of the final settling, which is the tag the submission is checked for.
        if (!game.IsGameOver()) {
            // A new turn draws a fresh tag; a finished game's is worked out when it is sent.
            const core::GameCore& row = game.scene().gameController->Core();
            const scores::ScoreSender& sender = *game.scene().scoreSender;
            EXPECT_NE(sender.random2,
                      ComputeIntegrityTag(sender.random1, row.CheckScore(), row.CheckMax()))
                << "after move " << k;
        }
    }
}

// Keeps the order of the server's request list, so a test can expect the load event at index 0 and
// the game_over event at index 1.
std::vector<std::string> EventQueries(const TestHttpServer& server) {
    std::vector<std::string> queries;
    for (const test::ReceivedRequest& r : server.Requests()) {
        if (r.path == "/event") {
            queries.push_back(r.query);
        }
    }
    return queries;
}

std::optional<protocol::ScoreSubmission> Submitted(const TestHttpServer& server) {
    std::optional<protocol::ScoreSubmission> found;
    int count = 0;
    for (const test::ReceivedRequest& r : server.Requests()) {
        if (r.path == scores::ScoreSender::PATH) {
            ++count;
            std::vector<uint8_t> body(r.body.begin(), r.body.end());
            found = protocol::ScoreSubmission::ReadBody(body);
        }
    }
    EXPECT_EQ(count, 1);
    return found;
}

TEST(OnlineGameTest, FinishedGameIsSubmittedWithEveryMoveAndTheTagOfItsLastSettling) {
    TestHttpServer server;
    AnswerAll(server);
    Records records;
    HeadlessGame game({}, {}, false, Online(server, records));
    game.NewGame(SEED);
    const scores::ScoreSender& sender = *game.scene().scoreSender;
    const protocol::MaskingKey key = sender.random1;
    PlayGreedily(game);
    ASSERT_TRUE(game.IsGameOver());
    ASSERT_TRUE(game.FlushOnline());

    EXPECT_EQ(sender.state, scores::SendState::Finished);
    ASSERT_TRUE(sender.globalRank);
    std::optional<protocol::ScoreSubmission> sent = Submitted(server);
    ASSERT_TRUE(sent);
    const core::GameCore& row = game.scene().gameController->Core();
    EXPECT_EQ(row.CheckScore(), game.Score());
    EXPECT_EQ(sent->random1, key);
    EXPECT_EQ(sent->random2, ComputeIntegrityTag(key, game.Score(), row.CheckMax()));
    EXPECT_EQ(sent->seed, SEED);
    EXPECT_EQ(sent->score, game.Score());
    EXPECT_EQ(sent->maxNumber, game.MaxNumber() & 0xFF);
    EXPECT_EQ(sent->gameNumber, 1);  // counted before it was sent
    EXPECT_EQ(sent->turns, game.Turns());
    EXPECT_GE(sent->turns.size(), 100u);

    EXPECT_EQ(EventQueries(server),
              (std::vector<std::string>{
                  "sk=abc123&n=game_over&p1=score&pv1=" + std::to_string(game.Score()) +
                  "&p2=max_number&pv2=" + std::to_string(game.MaxNumber()) + "&p3=time&pv3=0"}));
}

TEST(OnlineGameTest, RestoredGameReportsItsLoadAndSubmitsItsWholeMoveList) {
    test::TempFolder data;
    std::vector<core::TurnData> before;
    {
        HeadlessGame offline({}, data.Path(), true);
        offline.NewGame(SEED);
        for (int k = 0; k < 12; ++k) {
            std::optional<std::pair<int, int>> move = scenes::GreedyMove(offline);
            ASSERT_TRUE(move);
            ASSERT_EQ(offline.Play(move->first, move->second), std::nullopt);
        }
        ASSERT_GT(offline.Score(), 0);
        before = offline.Turns();
    }

    TestHttpServer server;
    AnswerAll(server);
    Records records;
    HeadlessGame game({}, data.Path(), true, Online(server, records));
    game.StartGame();
    ASSERT_EQ(game.Turns(), before);
    PlayGreedily(game);
    ASSERT_TRUE(game.IsGameOver());
    ASSERT_TRUE(game.FlushOnline());

    std::optional<protocol::ScoreSubmission> sent = Submitted(server);
    ASSERT_TRUE(sent);
    EXPECT_NE(sent->random1, protocol::MaskingKey{});  // the loaded game drew its own key
    ASSERT_GT(sent->turns.size(), before.size());
    EXPECT_TRUE(std::equal(before.begin(), before.end(), sent->turns.begin()));
    EXPECT_EQ(sent->turns, game.Turns());
    std::vector<std::string> events = EventQueries(server);
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0], "sk=abc123&n=load");
    EXPECT_EQ(events[1].rfind("sk=abc123&n=game_over&p1=score&", 0), 0u) << events[1];
}

TEST(OnlineGameTest, ReplayWithAScoreAddressSubmitsTheGameAndSaysHowItWent) {
    std::vector<std::pair<int, int>> moves;
    {
        HeadlessGame game;
        game.NewGame(SEED);
        while (!game.IsGameOver()) {
            std::optional<std::pair<int, int>> move = scenes::GreedyMove(game);
            ASSERT_TRUE(move);
            ASSERT_EQ(game.Play(move->first, move->second), std::nullopt);
            moves.push_back(*move);
        }
    }
    for (bool reachable : {true, false}) {
        SCOPED_TRACE(reachable ? "reachable" : "refused");
        TestHttpServer server;
        AnswerAll(server);
        scenes::GameServices services;
        // The refused case aims at a port nobody listens on. The test server still runs, so its
        // request count can show that nothing reached it.
        services.addresses.score =
            reachable ? server.BaseUrl()
                      : "http://127.0.0.1:" + std::to_string(TestHttpServer::UnusedPort());
        const scenes::ReplayOutcome outcome = scenes::Replay({SEED, moves}, {}, services);
        EXPECT_EQ(outcome.result.value("submission", ""), reachable ? "Finished" : "Error");
        // One request, the submission itself: no statistics address is given, so no /init or event
        // is added to the count.
        EXPECT_EQ(server.RequestCount(), reachable ? 1u : 0u);
    }
    // Without an address the output is the offline one.
    EXPECT_FALSE(scenes::Replay({SEED, moves}).result.contains("submission"));
}

TEST(OnlineGameTest, OfflineGameHasNoScoreSenderAndSendsNothing) {
    HeadlessGame game;
    EXPECT_EQ(game.scene().scoreSender, nullptr);
    EXPECT_FALSE(game.scene().moveController->onPlaying);
    EXPECT_EQ(game.harness().world.http, nullptr);
}

TEST(OnlineGameTest, TouchOnTheBoardIsReportedAsActivity) {
    using namespace std::chrono_literals;
    TestHttpServer server;
    AnswerAll(server);
    engine::Http http;
    engine::Harness h;
    h.world.http = &http;
    // A clock moved by hand. The statistics component reads it through a reference, so each change
    // below takes effect at once and the test needs no real waiting.
    std::chrono::system_clock::time_point now{std::chrono::hours(24 * 365 * 54)};
    stats::StatsSender& statistics = h.world.CreateScene("Root")
                                         .CreateRoot(stats::StatsSender::NODE_NAME)
                                         .AddComponent<stats::StatsSender>([&] { return now; });
    statistics.Init(server.BaseUrl(), stats::StatsSender::APPLICATION_NAME);
    h.world.RegisterScene("Game",
                          [](engine::Scene& scene) { scenes::BuildGameScene(scene, {}, {}); });
    h.world.CreateScene("Game");
    scenes::GameScene& s = *scenes::FindGameScene(h.world);
    s.gameController->StartNewGame(SEED);
    // Both conditions must hold before the first touch: the statistics session has started and the
    // board is waiting for the player.
    ASSERT_TRUE(test::StepWithNetworkUntil(h, http, [&] {
        return statistics.IsStarted() && s.gameController->WaitingForMove();
    }));

    const auto touch = [&] {
        // The grid's local origin, taken to world coordinates, is a point on the board. Press and
        // release fall on the same spot with a frame between them, so the touch drags no tile.
        const engine::Vec3 cell = s.grid->node().TransformPoint({0, 0, 0});
        h.PressAt({cell.x, cell.y});
        h.Step();
        h.ReleaseAt({cell.x, cell.y});
        return test::SettleNetwork(h, http, 30);
    };
    // The first touch comes 61 s after the start and sends a heartbeat. The second comes at 91 s,
    // but just 30 s after that heartbeat, so the pause must be counted from the last heartbeat and
    // not from the start.
    now += 61s;
    ASSERT_TRUE(touch());
    now += 30s;
    ASSERT_TRUE(touch());  // too soon after the heartbeat for another

    int heartbeats = 0;
    for (const test::ReceivedRequest& r : server.Requests()) {
        heartbeats += r.path == "/playing" ? 1 : 0;
    }
    EXPECT_EQ(heartbeats, 1);
}

}  // namespace
}  // namespace kolbrisk::game
