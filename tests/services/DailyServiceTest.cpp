// The daily game's seeds and the shared game's moves: the seed rule against a table of dates,
// days that have not begun, and a stored game handed back in the replay tool's input form.
#include "services/daily/DailyService.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "ServicesFixture.h"
#include "core/Random.h"
#include "protocol/GlobalRankSerializer.h"
#include "protocol/ScoreSubmission.h"
#include "scenes/Replay.h"
#include "scores/ScoreSender.h"

namespace kolbrisk::services {
namespace {

// Checks the seed rule on DailySeed directly, then the daily and shared-game pages over HTTP
// against running services. DailyServices starts the services with a given secret and points a
// client at them; a test sets the services' clock where the day matters, then judges status and
// body. The last test stores a played game first and takes the share id for its later requests
// from that answer.
std::vector<uint8_t> Bytes(const std::string& text) { return {text.begin(), text.end()}; }

TEST(DailySeedTest, DatesAreCalendarDaysFrom1970) {
    struct DayCase {
        const char* day;
        bool valid;
        int64_t start;  // 00:00 UTC, seconds since 1970 (from `date -u -d`)
    };
    // The refused days are 29 February in 2027 and in 2100, which as a century not divisible by
    // 400 has none while 2000 has; a month 13, a day 0 and a 31 April; a day before 1970; and
    // texts that are not exactly eight digits.
    const DayCase cases[] = {
        {"19700101", true, 0},
        {"20261225", true, 1798156800},
        {"20261231", true, 1798675200},
        {"20270101", true, 1798761600},
        {"20280229", true, 1835395200},
        {"20000229", true, 951782400},
        {"21000228", true, 4107456000},
        {"20270229", false, 0},
        {"21000229", false, 0},
        {"20261301", false, 0},
        {"20261200", false, 0},
        {"20260431", false, 0},
        {"19691231", false, 0},
        {"2026122", false, 0},
        {"202612250", false, 0},
        {"2026-12-2", false, 0},
        {"", false, 0},
    };
    for (const DayCase& c : cases) {
        SCOPED_TRACE(c.day);
        const std::optional<int64_t> start = DailySeed::DayStart(c.day);
        // An ASSERT, because the lines below dereference start.
        ASSERT_EQ(start.has_value(), c.valid);
        if (c.valid) {
            EXPECT_EQ(*start, c.start);
            EXPECT_EQ(DailySeed::DayOf(*start), c.day);
            EXPECT_EQ(DailySeed::DayOf(*start + 86399), c.day);  // the day's last second
        }
    }
}

TEST(DailySeedTest, EachDayHasItsOwnLiveSeedFromTheSecret) {
    const DailySeed daily(Bytes("kolbrisk test secret"));
    // Pinned against `openssl dgst -sha256 -hmac`, the first word of the digest of
    // "kolbrisk daily <day>": a changed rule would move every stored day's table.
    EXPECT_EQ(daily.ForDay("20261225"), -228900312);
    EXPECT_EQ(daily.ForDay("20261231"), 111146978);
    // The word is read as a signed 32-bit number, so one with its top bit set is negative.
    EXPECT_EQ(daily.ForDay("20270101"), -993504260);
    EXPECT_EQ(daily.ForDay("20280229"), -605148177);
    EXPECT_FALSE(daily.ForDay("20270229").has_value());

    // A year of days: all distinct, none dead, and another secret gives other seeds.
    const DailySeed other(Bytes("another secret"));
    std::set<int32_t> seeds;
    // Steps of 86400 seconds hit each midnight, as this count of seconds has no leap seconds; the
    // end is left out, which gives 365 days for 2027.
    for (int64_t t = *DailySeed::DayStart("20270101"); t < *DailySeed::DayStart("20280101");
         t += 86400) {
        const std::string day = DailySeed::DayOf(t);
        const int32_t seed = *daily.ForDay(day);
        EXPECT_FALSE(core::Random::IsDeadSeed(seed)) << day;
        EXPECT_NE(seed, *other.ForDay(day)) << day;
        seeds.insert(seed);
    }
    // A seed given twice would enter the set once and leave it short.
    EXPECT_EQ(seeds.size(), 365u);
}

struct DailyServices {
    test::Services services;
    // Declared after services, whose BaseUrl() it is built from: members are set up in this order
    // and destroyed in reverse, so the client goes first.
    httplib::Client client;

    explicit DailyServices(std::vector<uint8_t> secret)
        : services(Options(std::move(secret))), client(services.BaseUrl()) {}

    // Static, as it runs in the constructor's initialiser list, before any member exists.
    static ServicesOptions Options(std::vector<uint8_t> secret) {
        ServicesOptions options;
        options.dailySecret = std::move(secret);
        return options;
    }
};

TEST(DailyServiceTest, ADayIsAnsweredOnceItHasBegunInUtc) {
    DailyServices d(Bytes("kolbrisk test secret"));
    d.services.now = *DailySeed::DayStart("20261225") + 10;  // ten seconds into the day

    const httplib::Result today = d.client.Get("/daily/20261225");
    // A result without a response tests false, and reading its status would then be invalid.
    ASSERT_TRUE(today);
    EXPECT_EQ(today->status, 200);
    const nlohmann::json answer = nlohmann::json::parse(today->body);
    EXPECT_EQ(answer["day"], "20261225");
    EXPECT_EQ(answer["seed"], -228900312);
    EXPECT_EQ(d.client.Get("/daily/20261224")->status, 200);  // earlier days stay playable

    struct Refusal {
        const char* path;
        int status;
    };
    // A real day that has not begun is 404, while a text that names no calendar day is 400.
    for (const Refusal& r : {Refusal{"/daily/20261226", 404}, Refusal{"/daily/20270229", 400},
                             Refusal{"/daily/tomorrow", 400}}) {
        SCOPED_TRACE(r.path);
        const httplib::Result refused = d.client.Get(r.path);
        ASSERT_TRUE(refused);
        EXPECT_EQ(refused->status, r.status);
        // A refusal must not give the day's seed away, so not even the word may appear.
        EXPECT_EQ(refused->body.find("seed"), std::string::npos);
    }
}

TEST(DailyServiceTest, NoSecretNoDailyGame) {
    // Without a secret there is no seed to give, so even a well-formed day is answered 503.
    DailyServices d({});
    const httplib::Result answer = d.client.Get("/daily/20261225");
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->status, 503);
}

TEST(DailyServiceTest, ASharedGameComesBackAsTheReplayToolReadsIt) {
    DailyServices d(Bytes("kolbrisk test secret"));
    const test::PlayedGame& game = test::SelfPlayedGames().front();
    const std::vector<uint8_t> body = test::SubmissionBody(game, test::KeyFor(3));
    const httplib::Result stored = d.client.Put(
        scores::ScoreSender::PATH, reinterpret_cast<const char*>(body.data()), body.size(),
        "application/octet-stream");
    ASSERT_TRUE(stored);
    ASSERT_EQ(stored->status, 200) << stored->body;
    const std::string shareId = protocol::GlobalRankSerializer::Deserialize(stored->body)->ShareId;

    const httplib::Result shared = d.client.Get("/s/" + shareId + "/game");
    ASSERT_TRUE(shared);
    ASSERT_EQ(shared->status, 200);
    std::string error;
    const std::optional<scenes::ReplayInput> input =
        scenes::ParseReplayInput(shared->body, error);
    ASSERT_TRUE(input) << error;
    EXPECT_EQ(input->seed, game.seed);
    EXPECT_EQ(nlohmann::json::parse(shared->body).at("score"),
              protocol::ScoreSubmission::ReadBody(body)->score);
    ASSERT_EQ(input->moves.size(), game.moves.size());
    for (size_t k = 0; k < game.moves.size(); ++k) {
        EXPECT_EQ(input->moves[k], std::make_pair(static_cast<int>(game.moves[k].Tile1Idx),
                                                  static_cast<int>(game.moves[k].Tile2Idx)));
    }

    // Its page offers the same game to whoever opens it.
    EXPECT_NE(d.client.Get("/s/" + shareId)->body.find("href=\"/?challenge=" + shareId + "\""),
              std::string::npos);

    for (const std::string& unknown : {"Zz" + shareId, std::string("x")}) {
        EXPECT_EQ(d.client.Get("/s/" + unknown + "/game")->status, 404) << unknown;
    }
}

}  // namespace
}  // namespace kolbrisk::services
