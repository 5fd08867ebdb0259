// Games the score service already knows, stored or refused, cost no replay: the same seed and
// moves under any key are judged against the stored game, and a refused game sent again is
// refused from memory for as long as it is remembered.
#include <gtest/gtest.h>

#include <atomic>

#include "ServicesFixture.h"
#include "protocol/IntegrityTag.h"
#include "protocol/ScoreSubmission.h"
#include "services/ranks/GlobalRankAnswer.h"
#include "support/PlayedSubmission.h"
#include "services/check/RefusedGames.h"
#include "services/check/ScoreDigest.h"
#include "services/check/ScoreService.h"
#include "services/store/SqliteStore.h"
#include "support/TempFolder.h"

namespace kolbrisk::services {
namespace {

using protocol::ScoreSubmission;

// The score service on a fresh store, counting its replays.
struct Counted {
    test::TempFolder folder;
    std::unique_ptr<SqliteStore> store;
    std::atomic<int64_t> now{1'800'000'000};
    std::atomic<int> replays{0};
    std::unique_ptr<ScoreService> service;

    Counted() {
        std::string error;
        store = SqliteStore::Open(folder.Path() / "s.sqlite", error);
        EXPECT_TRUE(store) << error;
        ScoreServiceOptions options;
        options.checks.threads = 2;
        options.refusedLifetime = 600;
        service = std::make_unique<ScoreService>(
            *store, options, [this] { return now.load(); },
            [this](std::span<const uint8_t> body) {
                ++replays;
                return SubmissionVerifier::Verify(body);
            });
    }
    ServiceAnswer Submit(const std::vector<uint8_t>& body) { return service->Submit(body, "c"); }
};

std::string ShareIdOf(const ServiceAnswer& answer) {
    return nlohmann::json::parse(answer.body).at("shareId").get<std::string>();
}

TEST(KnownGamesTest, TheSameGameUnderAnyKeyIsJudgedAgainstItsRowWithoutAReplay) {
    const test::PlayedGame& game = test::SelfPlayedGames().front();
    CheckValues checks;
    const ScoreSubmission first =
        *PlayedSubmission(game.seed, game.moves, test::KeyFor(1), 1, &checks);
    Counted counted;
    const ServiceAnswer stored = counted.Submit(first.BuildBody());
    ASSERT_EQ(stored.status, 200) << stored.body;
    ASSERT_EQ(counted.replays, 1);

    struct Case {
        const char* name;
        void (*change)(ScoreSubmission&, const CheckValues&);
        int status;
        const char* reason;
    };
    const Case cases[] = {
        {"another key, the played game's tag",
         [](ScoreSubmission& s, const CheckValues& c) {
             s.random1 = test::KeyFor(2);
             s.random2 = protocol::ComputeIntegrityTag(s.random1, c.score, c.maxNumber);
         },
         200, ""},
        {"another key, the resumed game's tag",
         [](ScoreSubmission& s, const CheckValues&) {
             s.random1 = test::KeyFor(3);
             s.random2 = protocol::ComputeIntegrityTag(s.random1, s.score, s.maxNumber);
         },
         200, ""},
        {"another game number", [](ScoreSubmission& s, const CheckValues&) { s.gameNumber = 9; },
         200, ""},
        {"another key, the first key's tag",
         [](ScoreSubmission& s, const CheckValues&) { s.random1 = test::KeyFor(4); }, 400,
         "bad integrity tag"},
        {"a turn's score raised",
         [](ScoreSubmission& s, const CheckValues&) { s.turns[3].Score += 1; }, 400,
         "move 3: wrong score"},
        {"final score raised", [](ScoreSubmission& s, const CheckValues&) { s.score += 1; }, 400,
         "wrong final score"},
        {"highest number changed", [](ScoreSubmission& s, const CheckValues&) { s.maxNumber ^= 1; },
         400, "wrong highest number"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScoreSubmission s = first;
        c.change(s, checks);
        const ServiceAnswer answer = counted.Submit(s.BuildBody());
        EXPECT_EQ(answer.status, c.status) << answer.body;
        if (c.status == 200) {
            EXPECT_EQ(ShareIdOf(answer), ShareIdOf(stored));
        } else {
            EXPECT_EQ(answer.body, std::string(c.reason) + "\n");
        }
    }
    EXPECT_EQ(counted.replays, 1);
    EXPECT_EQ(counted.store->CountScores(), 1);
}

// A row whose check values differ from its final score and number, as a game's may: the tag of
// another key is checked against each rule; a row stored before check values were kept needs
// the replay for the first rule.
TEST(KnownGamesTest, TheTagOfAnotherKeyFollowsEitherRuleFromTheRow) {
    const test::PlayedGame& game = test::SelfPlayedGames().front();
    const ScoreSubmission played =
        *PlayedSubmission(game.seed, game.moves, test::KeyFor(1), 1, nullptr);
    Counted counted;
    StoredScore row;
    row.shareId = "kept";
    row.createdAt = counted.now;
    row.score = played.score;
    row.maxNumber = played.maxNumber;
    row.seed = played.seed;
    row.moves = static_cast<int32_t>(played.turns.size());
    row.digest = ScoreDigest(played.seed, played.turns);
    row.checkScore = played.score - 7;
    row.checkMaxNumber = played.maxNumber - 1;
    row.body = played.BuildBody();
    ASSERT_TRUE(counted.store->AddScore(row));

    ScoreSubmission s = played;
    s.random1 = test::KeyFor(2);
    s.random2 = protocol::ComputeIntegrityTag(s.random1, played.score - 7, played.maxNumber - 1);
    EXPECT_EQ(counted.Submit(s.BuildBody()).status, 200);
    s.random2 = protocol::ComputeIntegrityTag(s.random1, played.score, played.maxNumber);
    EXPECT_EQ(counted.Submit(s.BuildBody()).status, 200);
    s.random2 = protocol::ComputeIntegrityTag(s.random1, played.score - 7, played.maxNumber);
    EXPECT_EQ(counted.Submit(s.BuildBody()).body, "bad integrity tag\n");
    EXPECT_EQ(counted.replays, 0);

    // Without check values the replay decides, and a tag it refuses stays refused.
    Counted legacy;
    row.checkScore.reset();
    row.checkMaxNumber.reset();
    ASSERT_TRUE(legacy.store->AddScore(row));
    EXPECT_EQ(legacy.Submit(s.BuildBody()).body, "bad integrity tag\n");
    EXPECT_EQ(legacy.replays, 1);
    const ServiceAnswer honest = legacy.Submit(test::SubmissionBody(game, test::KeyFor(3)));
    EXPECT_EQ(honest.status, 200) << honest.body;
    EXPECT_EQ(ShareIdOf(honest), "kept");
    EXPECT_EQ(legacy.store->CountScores(), 1);
}

TEST(KnownGamesTest, ARefusedGameSentAgainIsRefusedFromMemoryWhileRemembered) {
    const test::PlayedGame& game = test::SelfPlayedGames().front();
    // The game less its last move replays legally and does not end: refused whatever its key.
    ScoreSubmission unfinished = *ScoreSubmission::ReadBody(test::SubmissionBody(game, test::KeyFor(1)));
    unfinished.turns.pop_back();
    Counted counted;
    EXPECT_EQ(counted.Submit(unfinished.BuildBody()).body, "game not over\n");
    unfinished.random1 = test::KeyFor(2);
    EXPECT_EQ(counted.Submit(unfinished.BuildBody()).body, "game not over\n");
    EXPECT_EQ(counted.replays, 1);

    // A wrong tag is the body's own fault: that body is remembered, not the game.
    ScoreSubmission badTag = *ScoreSubmission::ReadBody(test::SubmissionBody(game, test::KeyFor(5)));
    badTag.random2 = {9, 9, 9, 9};
    EXPECT_EQ(counted.Submit(badTag.BuildBody()).body, "bad integrity tag\n");
    EXPECT_EQ(counted.Submit(badTag.BuildBody()).body, "bad integrity tag\n");
    EXPECT_EQ(counted.replays, 2);
    const ServiceAnswer honest = counted.Submit(test::SubmissionBody(game, test::KeyFor(5)));
    EXPECT_EQ(honest.status, 200) << honest.body;
    EXPECT_EQ(counted.replays, 3);

    // Forgotten once its time is up.
    counted.now += 601;
    EXPECT_EQ(counted.Submit(unfinished.BuildBody()).body, "game not over\n");
    EXPECT_EQ(counted.replays, 4);
}

TEST(KnownGamesTest, RememberedRefusalsAreBoundedOldestFirst) {
    RefusedGames refused(2, 100);
    const std::vector<uint8_t> a = {1}, b = {2}, c = {3};
    refused.Remember(a, "ra", 0);
    refused.Remember(b, "rb", 10);
    refused.Remember(c, "rc", 20);
    EXPECT_EQ(refused.Size(), 2u);
    EXPECT_FALSE(refused.Find(a, 20));
    EXPECT_EQ(refused.Find(b, 20), "rb");
    EXPECT_EQ(refused.Find(c, 109), "rc");
    EXPECT_FALSE(refused.Find(b, 110));  // b's 100 seconds are up
}

}  // namespace
}  // namespace kolbrisk::services
