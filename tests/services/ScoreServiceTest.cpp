// The score service against the game's own clients: the score sender with each kind of tampered
// game, the game scene submitting a played and a resumed game, bodies no client would send,
// retries, the global rank per period as the game reads it, and share links.
#include "services/check/ScoreService.h"

#include <gtest/gtest.h>

#include "ServicesFixture.h"
#include "engine/Http.h"
#include "engine/Node.h"
#include "engine/Scene.h"
#include "engine/headless/Harness.h"
#include "protocol/GlobalRankSerializer.h"
#include "protocol/ScoresClientUtils.h"
#include "scenes/HeadlessGame.h"
#include "scores/ScoreSender.h"
#include "scores/ShareScoreClient.h"
#include "services/ranks/GlobalRankAnswer.h"
#include "services/check/SubmissionVerifier.h"
#include "support/NetworkFrames.h"
#include "support/TempFolder.h"
#include "support/TestHttpServer.h"

namespace kolbrisk::services {
namespace {

using protocol::ScoreSubmission;
using scores::ScoreSender;
using scores::SendState;
using test::Services;

// The game's score sender in a headless world, sending one prepared game.
struct SenderClient {
    engine::Http http;
    engine::Harness h;
    ScoreSender& sender;
    int32_t games = 1;

    explicit SenderClient(const std::string& url) : sender(AddSender(h, http)) {
        sender.baseUrl = url;
        sender.gameNumber = [this] { return games; };
    }

    // The sender finds the network when it is created.
    static ScoreSender& AddSender(engine::Harness& h, engine::Http& http) {
        h.world.http = &http;
        return h.world.CreateScene("Game").CreateRoot("ScoreSender").AddComponent<ScoreSender>();
    }

    // Sends `s` as the sender would at game over; the state once the first attempt ended.
    SendState Send(const ScoreSubmission& s) {
        sender.StartGame();
        sender.random1 = s.random1;
        sender.random2 = s.random2;
        games = s.gameNumber;
        sender.SendScore(s.seed, s.score, s.maxNumber, s.turns);
        test::StepWithNetworkUntil(h, http, [&] {
            return sender.state == SendState::Finished || sender.state == SendState::Error;
        });
        return sender.state;
    }
};

ScoreSubmission Played(const test::PlayedGame& game, uint32_t key = 1) {
    std::vector<uint8_t> body = test::SubmissionBody(game, test::KeyFor(key));
    return *ScoreSubmission::ReadBody(body);
}

// One PUT of raw bytes through the game's HTTP layer: status and body.
std::pair<int, std::string> Put(const std::string& url, const std::vector<uint8_t>& body) {
    engine::Http http;
    engine::HttpRequestHandle request = http.Put(url, body);
    EXPECT_TRUE(test::StepUntilDone(http, *request));
    return {request->Status(), request->Text()};
}

TEST(ScoreServiceTest, ScoreSenderIsAnsweredOnlyForTheGameAsPlayed) {
    const test::PlayedGame& game = test::SelfPlayedGames().front();
    struct Case {
        const char* name;
        void (*change)(ScoreSubmission&);
        bool accepted;
    };
    const Case cases[] = {
        {"as played", [](ScoreSubmission&) {}, true},
        {"final score raised", [](ScoreSubmission& s) { s.score += 1; }, false},
        {"highest number raised", [](ScoreSubmission& s) { s.maxNumber += 1; }, false},
        {"a turn's score raised", [](ScoreSubmission& s) { s.turns[2].Score += 3; }, false},
        {"a move's target cell moved",
         [](ScoreSubmission& s) { s.turns[1].Tile2Idx = s.turns[1].Tile2Idx == 0 ? 1 : 0; }, false},
        {"a move left out", [](ScoreSubmission& s) { s.turns.erase(s.turns.begin() + 1); }, false},
        {"tag of another score",
         [](ScoreSubmission& s) {
             s.random2 = protocol::ComputeIntegrityTag(s.random1, s.score + 5, 7);
         },
         false},
        {"tag left random",
         [](ScoreSubmission& s) {
             s.random2 = {1, 2, 3, 4};
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScoreSubmission s = Played(game);  // before the client's world: one world at a time
        c.change(s);
        test::ProgramServices services;
        SenderClient client(services.BaseUrl());
        const SendState state = client.Send(s);
        EXPECT_EQ(state, c.accepted ? SendState::Finished : SendState::Error);
        EXPECT_EQ(services.Scores(), c.accepted ? 1 : 0);
        if (c.accepted) {
            ASSERT_TRUE(client.sender.globalRank);
            EXPECT_EQ(client.sender.globalRank->ShareId.size(), ScoreService::SHARE_ID_LENGTH);
        }
    }
}

TEST(ScoreServiceTest, BodiesNoClientSendsAreRefusedWithTheirReason) {
    const test::PlayedGame& game = test::SelfPlayedGames().front();
    const std::vector<uint8_t> good = test::SubmissionBody(game, test::KeyFor(3));
    const auto resealed = [](std::vector<uint8_t> body) {
        body.resize(body.size() - 4);
        const auto checksum = protocol::ScoresClientUtils::CalculateChecksum(body);
        body.insert(body.end(), checksum.begin(), checksum.end());
        return body;
    };
    std::vector<uint8_t> badChecksum = good;
    badChecksum.back() ^= 0x40;
    std::vector<uint8_t> truncated(good.begin(), good.end() - 1);
    std::vector<uint8_t> lastMoveCut(good.begin(), good.end() - 4);
    lastMoveCut = resealed(lastMoveCut);  // drops the last move and keeps a valid checksum
    std::vector<uint8_t> tooLong(29 + 4 * (SubmissionVerifier::MAX_MOVES + 1), 0);
    tooLong = resealed(tooLong);
    std::vector<uint8_t> oneMoreMove = good;
    oneMoreMove.insert(oneMoreMove.end() - 4, {0, 1, 0, 0});
    oneMoreMove = resealed(oneMoreMove);
    ScoreSubmission noMoves = Played(game);
    noMoves.turns.clear();
    // These seeds leave the random source at 0, where every start block is redrawn for ever: one
    // such body would hold the replay for good. -2147483646 is dead only through the reduction of
    // negative seeds, which a check of the seed's value alone misses.
    ScoreSubmission deadSeed = Played(game);
    deadSeed.seed = 0;
    ScoreSubmission reducedDeadSeed = Played(game);
    reducedDeadSeed.seed = -2147483646;
    ScoreSubmission negativeGame = Played(game);
    negativeGame.gameNumber = -5;

    const std::pair<std::string, std::vector<uint8_t>> cases[] = {
        {"bad checksum", badChecksum},
        {"bad length", truncated},
        {"bad length", {}},
        {"too many moves", tooLong},
        {"game not over", lastMoveCut},
        {"move after game over", oneMoreMove},
        {"no moves", noMoves.BuildBody()},
        {"seed cannot start a game", deadSeed.BuildBody()},
        {"seed cannot start a game", reducedDeadSeed.BuildBody()},
        {"negative game number", negativeGame.BuildBody()},
    };
    Services services;
    for (const auto& [reason, body] : cases) {
        SCOPED_TRACE(reason);
        const auto [status, text] = Put(services.BaseUrl() + ScoreSender::PATH, body);
        EXPECT_EQ(status, 400);
        EXPECT_NE(text.find(reason), std::string::npos) << text;
    }
    EXPECT_EQ(services.Scores(), 0);
}

TEST(ScoreServiceTest, GameSceneSubmitsAPlayedAndAResumedGame) {
    const test::PlayedGame& game = test::SelfPlayedGames().front();
    test::ProgramServices services;
    scenes::GameServices online;
    online.addresses.score = services.BaseUrl();

    // Played without a break: the tag comes from the check values of the whole game.
    {
        scenes::HeadlessGame played({}, {}, false, online);
        played.NewGame(game.seed);
        for (const core::TurnData& move : game.moves) {
            ASSERT_FALSE(played.Play(move.Tile1Idx, move.Tile2Idx));
        }
        ASSERT_TRUE(played.FlushOnline());
        EXPECT_EQ(played.scene().scoreSender->state, SendState::Finished);
    }
    // Saved halfway and resumed in a new run: the check values restarted from the save.
    test::TempFolder data;
    const size_t half = game.moves.size() / 2;
    {
        scenes::HeadlessGame first({}, data.Path(), true, online);
        first.NewGame(game.seed);
        for (size_t k = 0; k < half; ++k) {
            ASSERT_FALSE(first.Play(game.moves[k].Tile1Idx, game.moves[k].Tile2Idx));
        }
    }
    scenes::HeadlessGame resumed({}, data.Path(), true, online);
    resumed.StartGame();
    ASSERT_EQ(resumed.Turns().size(), half);
    for (size_t k = half; k < game.moves.size(); ++k) {
        ASSERT_FALSE(resumed.Play(game.moves[k].Tile1Idx, game.moves[k].Tile2Idx));
    }
    ASSERT_TRUE(resumed.IsGameOver());
    ASSERT_TRUE(resumed.FlushOnline());
    // The same seed and moves under another key and the resumed game's tag: the stored game's
    // answer, and still one row.
    EXPECT_EQ(resumed.scene().scoreSender->state, SendState::Finished);
    EXPECT_EQ(services.Scores(), 1);
}

TEST(ScoreServiceTest, RetryOfAStoredGameIsAnsweredAgainWithoutASecondRow) {
    const test::PlayedGame& game = test::SelfPlayedGames().front();
    Services services;
    const std::string url = services.BaseUrl() + ScoreSender::PATH;
    const std::vector<uint8_t> body = test::SubmissionBody(game, test::KeyFor(7));
    const auto first = Put(url, body);
    const auto retry = Put(url, body);
    ASSERT_EQ(first.first, 200);
    ASSERT_EQ(retry.first, 200);
    const auto firstRank = protocol::GlobalRankSerializer::Deserialize(first.second);
    const auto retryRank = protocol::GlobalRankSerializer::Deserialize(retry.second);
    ASSERT_TRUE(firstRank && retryRank);
    EXPECT_EQ(firstRank->ShareId, retryRank->ShareId);
    EXPECT_EQ(services.Scores(), 1);

    // The same game under another key is the same game.
    const auto other = Put(url, test::SubmissionBody(game, test::KeyFor(8)));
    ASSERT_EQ(other.first, 200);
    EXPECT_EQ(protocol::GlobalRankSerializer::Deserialize(other.second)->ShareId,
              firstRank->ShareId);
    EXPECT_EQ(services.Scores(), 1);
}

TEST(ScoreServiceTest, GlobalRankComparesWithTheScoresOfEachPeriod) {
    // Three games of different scores, played 20 days, 3 days and a moment ago.
    std::vector<ScoreSubmission> games;
    for (const test::PlayedGame& game : test::SelfPlayedGames()) {
        ScoreSubmission s = Played(game);
        if (std::none_of(games.begin(), games.end(),
                         [&](const ScoreSubmission& g) { return g.score == s.score; })) {
            games.push_back(s);
        }
    }
    ASSERT_GE(games.size(), 3u);
    const int64_t day = GlobalRankAnswer::DAY;
    Services services;
    const int64_t now = services.now;
    const int64_t ages[] = {20 * day, 3 * day, 0};
    std::optional<protocol::GlobalRank> rank;
    for (int i = 0; i < 3; ++i) {
        services.now = now - ages[i];
        const auto [status, text] =
            Put(services.BaseUrl() + ScoreSender::PATH, games[i].BuildBody());
        ASSERT_EQ(status, 200) << text;
        rank = protocol::GlobalRankSerializer::Deserialize(text);
        ASSERT_TRUE(rank);
    }
    const int32_t last = games[2].score;
    const auto below = [&](int n) {
        return static_cast<int32_t>(std::count_if(games.begin(), games.begin() + n,
                                                  [&](const auto& g) { return g.score < last; }));
    };
    const auto above = [&](int n) {
        return static_cast<int32_t>(std::count_if(games.begin(), games.begin() + n,
                                                  [&](const auto& g) { return g.score > last; }));
    };
    const std::pair<const protocol::GlobalRankComparison*, int> periods[] = {
        {&rank->Comparison24h, 1}, {&rank->Comparison7d, 2}, {&rank->Comparison28d, 3}};
    for (const auto& [comparison, n] : periods) {
        SCOPED_TRACE(n);
        const int gamesInPeriod = n;  // the oldest games fall out of the shorter periods
        EXPECT_EQ(comparison->HigherThan, below(3) - below(3 - gamesInPeriod));
        EXPECT_EQ(comparison->LowerThan, above(3) - above(3 - gamesInPeriod));
        EXPECT_FLOAT_EQ(comparison->HigherThanPercent, 100.0f * comparison->HigherThan / n);
    }
    // The distributions the panels show: every score range, and each highest number reached.
    ASSERT_EQ(rank->ScoreDistribution28d.size(), GlobalRankAnswer::SCORE_RANGES.size());
    EXPECT_EQ(rank->ScoreDistribution28d.front().Label, "0 \u2013 99");
    EXPECT_EQ(rank->ScoreDistribution28d.back().Label, "100 000+");
    EXPECT_EQ(rank->ScoreDistribution24h.size(), GlobalRankAnswer::SCORE_RANGES.size());
    ASSERT_EQ(rank->NumberDistribution24h.size(), 1u);
    EXPECT_EQ(rank->NumberDistribution24h[0].Percent, "100.0");
    double total = 0;
    for (const auto& bucket : rank->ScoreDistribution28d) {
        total += std::stod(bucket.Percent);
    }
    EXPECT_NEAR(total, 100, 0.2);
}

TEST(ScoreServiceTest, ShareClientGetsTheLinkOfAStoredScoreOnly) {
    test::ProgramServices services;
    const auto [status, text] =
        Put(services.BaseUrl() + ScoreSender::PATH,
            test::SubmissionBody(test::SelfPlayedGames().front(), test::KeyFor(4)));
    ASSERT_EQ(status, 200);
    const std::string shareId = protocol::GlobalRankSerializer::Deserialize(text)->ShareId;

    engine::Http http;
    engine::Harness h;
    h.world.http = &http;
    auto& client = h.world.CreateScene("Game")
                       .CreateRoot("ShareScoreClient")
                       .AddComponent<scores::ShareScoreClient>();
    client.siteUrl = services.BaseUrl();
    const auto share = [&](const std::string& id) {
        engine::RoutineHandle running = client.StartRoutine(client.Share(id));
        return test::StepWithNetworkUntil(h, http, [&] { return running.IsDone(); });
    };
    ASSERT_TRUE(share(shareId));
    EXPECT_FALSE(client.error);
    EXPECT_EQ(client.shareUrl, services.BaseUrl() + "/s/" + shareId);

    for (const std::string& unknown : {"Zz" + shareId, std::string("no/such id"), std::string()}) {
        ASSERT_TRUE(share(unknown));
        EXPECT_TRUE(client.error) << unknown;
    }
}

}  // namespace
}  // namespace kolbrisk::services
