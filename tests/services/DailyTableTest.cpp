// The daily table: games count for the day of their seed whenever they arrive, equal scores share
// a position, and service instances on one database rank concurrent daily games alike.
#include "services/daily/DailyTable.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <thread>

#include "ServicesFixture.h"
#include "protocol/ScoreSubmission.h"
#include "services/daily/DailyService.h"
#include "services/check/ScoreService.h"
#include "services/store/SqliteStore.h"
#include "support/TempFolder.h"

namespace kolbrisk::services {
namespace {

constexpr int64_t DAY = 86400;

std::vector<uint8_t> Secret() {
    const std::string text = "daily table secret";
    return {text.begin(), text.end()};
}

int64_t Start(const char* day) { return *DailySeed::DayStart(day); }

TEST(DailyTableTest, GamesCountForTheDayOfTheirSeedWheneverTheyArrive) {
    const DailySeed seeds(Secret());
    const int32_t christmas = *seeds.ForDay("20261225");
    const int32_t first = *seeds.ForDay(DailyTable::FIRST_DAY);
    const int32_t tomorrow = *seeds.ForDay("20261229");
    int64_t now = Start("20261228") + 600;
    DailyTable table(DailySeed(Secret()), [&] { return now; });

    const RankRow rows[] = {
        {1, Start("20261225") + 5, 300, 7, christmas},
        {2, Start("20261228") + 9, 500, 8, christmas},  // three days late: still Christmas's
        {3, Start("20261228") + 9, 300, 7, christmas},
        {4, Start("20261228") + 9, 900, 9, first},
        {5, Start("20261228") + 9, 950, 9, 100},        // an ordinary game
        {6, Start("20261228") + 9, 990, 9, *seeds.ForDay("20251231")},  // before the first day
        {2, Start("20261228") + 9, 999, 9, christmas},  // an id already counted
    };
    table.Add(rows);

    struct Case {
        int32_t seed;
        int32_t score;
        const char* day;
        int64_t position, count;
    };
    const Case cases[] = {
        {christmas, 500, "20261225", 1, 3},
        {christmas, 300, "20261225", 2, 3},  // equal scores share a place
        {christmas, 299, "20261225", 4, 3},
        {first, 900, "20260101", 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.score);
        const std::optional<DailyStanding> standing = table.Standing(c.seed, c.score);
        ASSERT_TRUE(standing);
        EXPECT_EQ(standing->day, c.day);
        EXPECT_EQ(standing->position, c.position);
        EXPECT_EQ(standing->count, c.count);
    }
    EXPECT_FALSE(table.Standing(100, 950));
    EXPECT_FALSE(table.Standing(tomorrow, 10));  // that day has not begun here

    const DailySummary christmasSummary = table.Summary("20261225");
    EXPECT_EQ(christmasSummary.games, 3);
    EXPECT_EQ(christmasSummary.best, 500);
    EXPECT_EQ(christmasSummary.bestId, 2);
    // A later game of the same score leaves the day's best game the first to make it.
    const RankRow tie[] = {{8, Start("20261228") + 30, 500, 8, christmas}};
    table.Add(tie);
    EXPECT_EQ(table.Summary("20261225").games, 4);
    EXPECT_EQ(table.Summary("20261225").bestId, 2);
    EXPECT_EQ(table.Summary("20261228").games, 0);
    EXPECT_FALSE(table.Summary("20261228").best);
    EXPECT_FALSE(table.Summary("20261228").bestId);

    // A row stored by an instance whose clock has already reached the next day counts for it.
    const RankRow early[] = {{9, Start("20261229") + 2, 40, 5, tomorrow}};
    table.Add(early);
    EXPECT_EQ(table.Summary("20261229").games, 1);
    now += DAY;
    EXPECT_EQ(table.Standing(tomorrow, 40)->position, 1);
}

// Many games on two days, added in batches with a tail of three: every position, count and best
// score is what a plain count of the games gives, whether a score is merged in or still waiting.
TEST(DailyTableTest, PositionsAndBestAreExactWhileScoresWaitToBeMergedIn) {
    const DailySeed seeds(Secret());
    const int32_t days[] = {*seeds.ForDay("20261227"), *seeds.ForDay("20261228")};
    const int64_t now = Start("20261228") + 600;
    DailyTable table(DailySeed(Secret()), [&] { return now; }, 3);
    std::vector<int32_t> scores[2];
    int64_t id = 0;
    for (int batch = 0; batch < 30; ++batch) {
        std::vector<RankRow> rows;
        for (int i = 0; i < 1 + batch % 4; ++i) {
            const int d = (batch + i) % 2;
            const int32_t score = static_cast<int32_t>((batch * 37 + i * 101) % 50);  // ties
            rows.push_back({++id, now, score, 7, days[d]});
            scores[d].push_back(score);
        }
        table.Add(rows);
        for (int d = 0; d < 2; ++d) {
            const std::string day = d == 0 ? "20261227" : "20261228";
            for (const int32_t score : {-1, 0, 17, 25, 49, 50}) {
                const auto standing = table.Standing(days[d], score);
                ASSERT_TRUE(standing);
                const int64_t higher = std::count_if(scores[d].begin(), scores[d].end(),
                                                     [&](int32_t s) { return s > score; });
                EXPECT_EQ(standing->position, 1 + higher) << day << " score " << score;
                EXPECT_EQ(standing->count, static_cast<int64_t>(scores[d].size()));
            }
            const DailySummary summary = table.Summary(day);
            EXPECT_EQ(summary.games, static_cast<int64_t>(scores[d].size()));
            if (!scores[d].empty()) {
                EXPECT_EQ(summary.best, *std::max_element(scores[d].begin(), scores[d].end()));
            }
        }
    }
}

TEST(DailyTableTest, WithoutASecretNothingIsDaily) {
    const int32_t seed = *DailySeed({}).ForDay("20261225");
    DailyTable table(DailySeed({}), [] { return Start("20261226"); });
    const RankRow rows[] = {{1, Start("20261225") + 5, 300, 7, seed}};
    table.Add(rows);
    EXPECT_FALSE(table.Standing(seed, 300));
    EXPECT_EQ(table.Summary("20261225").games, 0);
}

// Several instances on one database, as behind one front: games of one earlier day sent to both
// at once, one of them to both; every instance then gives every game the same position among
// the day's games, and the identical game is one game.
TEST(DailyTableTest, InstancesOnOneDatabaseRankConcurrentDailyGamesAlike) {
    const char* day = "20261222";
    const int32_t seed = *DailySeed(Secret()).ForDay(day);
    const std::vector<test::PlayedGame>& games = test::GamesOnSeed(seed, 5);
    ASSERT_GE(games.size(), 3u) << "too few different games on the day's seed";
    const std::vector<test::PlayedGame>& ordinary = test::SelfPlayedGames(1);

    test::TempFolder folder;
    std::string error;
    std::vector<std::unique_ptr<SqliteStore>> stores;
    for (int i = 0; i < 2; ++i) {
        stores.push_back(SqliteStore::Open(folder.Path() / "shared.sqlite", error));
        ASSERT_TRUE(stores.back()) << error;
    }
    const auto now = [] { return Start("20261225") + 3600; };  // three days on
    DailyTable firstTable(DailySeed(Secret()), now), secondTable(DailySeed(Secret()), now);
    ScoreServiceOptions firstOptions, secondOptions;
    firstOptions.daily = &firstTable;
    secondOptions.daily = &secondTable;
    ScoreService first(*stores[0], firstOptions, now), second(*stores[1], secondOptions, now);
    ScoreService* instances[] = {&first, &second};

    std::vector<std::vector<uint8_t>> bodies;
    std::vector<int32_t> scores;
    for (size_t i = 0; i < games.size(); ++i) {
        bodies.push_back(test::SubmissionBody(games[i], test::KeyFor(static_cast<uint32_t>(i))));
        scores.push_back(protocol::ScoreSubmission::ReadBody(bodies.back())->score);
    }

    // Game 0 goes to both instances; the others alternate.
    std::vector<ServiceAnswer> answers(games.size() + 1);
    std::vector<std::thread> threads;
    for (size_t i = 0; i <= games.size(); ++i) {
        const size_t game = i == games.size() ? 0 : i;
        threads.emplace_back([&, i, game] {
            answers[i] = instances[i % 2]->Submit(bodies[game], "10.0.0." + std::to_string(i));
        });
    }
    for (std::thread& t : threads) {
        t.join();
    }
    for (size_t i = 0; i <= games.size(); ++i) {
        SCOPED_TRACE(i);
        ASSERT_EQ(answers[i].status, 200) << answers[i].body;
        const nlohmann::json daily = nlohmann::json::parse(answers[i].body).at("daily");
        EXPECT_EQ(daily.at("day"), day);
        EXPECT_GE(daily.at("count").get<int64_t>(), 1);
        EXPECT_LE(daily.at("position").get<int64_t>(), daily.at("count").get<int64_t>());
    }
    ASSERT_EQ(stores[0]->CountScores(), static_cast<int64_t>(games.size()));

    // Once all are stored, each instance places each game by its score among the day's games.
    for (size_t i = 0; i < games.size(); ++i) {
        const auto higher = std::count_if(scores.begin(), scores.end(),
                                          [&](int32_t s) { return s > scores[i]; });
        for (ScoreService* instance : instances) {
            SCOPED_TRACE(i);
            const ServiceAnswer again = instance->Submit(bodies[i]);
            ASSERT_EQ(again.status, 200) << again.body;
            const nlohmann::json daily = nlohmann::json::parse(again.body).at("daily");
            EXPECT_EQ(daily.at("position"), higher + 1);
            EXPECT_EQ(daily.at("count"), games.size());
        }
    }

    const ServiceAnswer plain = second.Submit(test::SubmissionBody(ordinary[0], test::KeyFor(9)));
    ASSERT_EQ(plain.status, 200) << plain.body;
    EXPECT_FALSE(nlohmann::json::parse(plain.body).contains("daily"));

    const DailyService service(*stores[0], DailySeed(Secret()), firstTable, now);
    const nlohmann::json summary = nlohmann::json::parse(service.Day(day).body);
    EXPECT_EQ(summary.at("seed"), seed);
    EXPECT_EQ(summary.at("games"), games.size());
    EXPECT_EQ(summary.at("best"), *std::max_element(scores.begin(), scores.end()));
    EXPECT_EQ(nlohmann::json::parse(service.Day("20261225").body).at("games"), 0);
}

}  // namespace
}  // namespace kolbrisk::services
