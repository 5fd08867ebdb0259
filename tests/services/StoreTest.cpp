// The same store cases run against each store: the embedded SQLite file and a PostgreSQL server
// started for the test. Whatever the service relies on (identity and share id unique, periods
// with both ends included, range and number buckets, statistics) must hold in both.
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <memory>
#include <thread>

#include "services/PgStore.h"
#include "services/SqliteStore.h"
#include "support/PostgresServer.h"
#include "support/TempFolder.h"

namespace kolbrisk::services {
namespace {

// Built by appending: g++ 12 warns falsely about a literal plus a number's text.
std::string Id(const char* prefix, int n) {
    std::string id = prefix;
    id += std::to_string(n);
    return id;
}

// A fresh, empty store of one kind; the folder or database lives as long as the store.
struct StoreUnderTest {
    test::TempFolder folder;
    std::unique_ptr<ServiceStore> store;
};

using StoreMaker = std::function<std::unique_ptr<StoreUnderTest>()>;

std::unique_ptr<StoreUnderTest> MakeSqlite() {
    auto made = std::make_unique<StoreUnderTest>();
    std::string error;
    made->store = SqliteStore::Open(made->folder.Path() / "store.sqlite", error);
    EXPECT_TRUE(made->store) << error;
    return made;
}

std::unique_ptr<StoreUnderTest> MakePostgres() {
    static std::atomic<int> databases{0};
    auto made = std::make_unique<StoreUnderTest>();
    const std::string url =
        test::PostgresServer::Shared().NewDatabase(Id("store_", ++databases));
    std::string error;
    made->store = PgStore::Open(url, error);
    EXPECT_TRUE(made->store) << error;
    return made;
}

StoredScore Score(const std::string& shareId, int64_t createdAt, int32_t score,
                  int32_t maxNumber = 7, std::vector<uint8_t> identity = {}) {
    StoredScore s;
    s.shareId = shareId;
    s.createdAt = createdAt;
    s.score = score;
    s.maxNumber = maxNumber;
    s.seed = -2147483000;
    s.gameNumber = 3;
    s.moves = 2;
    s.identity = identity.empty() ? std::vector<uint8_t>(shareId.begin(), shareId.end()) : identity;
    // Zero bytes and bytes above 127 must come back as they went in.
    s.body = {0x00, 0xFF, 0x27, 0x5C, 0x00, 0x80, static_cast<uint8_t>(score & 0xFF)};
    return s;
}

class StoreTest : public ::testing::TestWithParam<StoreMaker> {
protected:
    void SetUp() override {
        made = GetParam()();
        ASSERT_TRUE(made->store);
    }
    ServiceStore& store() { return *made->store; }
    std::unique_ptr<StoreUnderTest> made;
};

TEST_P(StoreTest, StoredScoreComesBackWholeByIdentityAndShareId) {
    const StoredScore s = Score("Ab3", 1'800'000'123, 4321, 300, {0x00, 0x01, 0xFE, 0x00});
    ASSERT_TRUE(store().AddScore(s));
    for (const std::optional<StoredScore>& found :
         {store().FindByIdentity(s.identity), store().FindByShareId("Ab3")}) {
        ASSERT_TRUE(found);
        EXPECT_EQ(found->shareId, s.shareId);
        EXPECT_EQ(found->createdAt, s.createdAt);
        EXPECT_EQ(found->score, s.score);
        EXPECT_EQ(found->maxNumber, s.maxNumber);
        EXPECT_EQ(found->seed, s.seed);
        EXPECT_EQ(found->gameNumber, s.gameNumber);
        EXPECT_EQ(found->moves, s.moves);
        EXPECT_EQ(found->identity, s.identity);
        EXPECT_EQ(found->body, s.body);
    }
    // Identity is compared as bytes, not as text ending at the first zero.
    EXPECT_FALSE(store().FindByIdentity(std::vector<uint8_t>{0x00, 0x01, 0xFE}));
    EXPECT_FALSE(store().FindByShareId("ab3"));
}

TEST_P(StoreTest, IdentityAndShareIdAreEachStoredOnce) {
    ASSERT_TRUE(store().AddScore(Score("one", 10, 5, 7, {1, 2, 3})));
    EXPECT_FALSE(store().AddScore(Score("two", 11, 6, 7, {1, 2, 3})));
    EXPECT_FALSE(store().AddScore(Score("one", 12, 7, 7, {4, 5, 6})));
    EXPECT_TRUE(store().AddScore(Score("three", 13, 8, 7, {4, 5, 6})));
    EXPECT_EQ(store().CountScores(), 2);
}

// Many writers of one game at once, as several instances would be: exactly one row wins.
TEST_P(StoreTest, ConcurrentWritersOfOneGameStoreOneRow) {
    std::atomic<int> stored{0};
    std::vector<std::thread> writers;
    for (int i = 0; i < 8; ++i) {
        writers.emplace_back([&, i] {
            if (store().AddScore(Score(Id("w", i), 10, 5, 7, {9, 9, 9}))) {
                ++stored;
            }
        });
    }
    for (std::thread& t : writers) {
        t.join();
    }
    EXPECT_EQ(stored.load(), 1);
    EXPECT_EQ(store().CountScores(), 1);
}

TEST_P(StoreTest, PeriodIncludesBothEndsAndCountsBelowAndAbove) {
    const std::pair<int64_t, int32_t> rows[] = {{99, 50},  {100, 10}, {150, 50}, {150, 50},
                                                {170, 90}, {200, 70}, {201, 5}};
    int n = 0;
    for (const auto& [at, score] : rows) {
        ASSERT_TRUE(store().AddScore(Score(Id("p", n++), at, score)));
    }
    struct Case {
        int64_t since, until;
        int32_t score;
        PeriodCounts expected;
    };
    for (const Case& c : {Case{100, 200, 50, {5, 1, 2}}, Case{100, 200, 0, {5, 0, 5}},
                          Case{0, 1000, 100, {7, 7, 0}}, Case{151, 169, 50, {0, 0, 0}},
                          Case{200, 200, 70, {1, 0, 0}}}) {
        const std::optional<PeriodCounts> counts = store().Compare(c.since, c.until, c.score);
        ASSERT_TRUE(counts);
        EXPECT_EQ(counts->total, c.expected.total) << c.since << ".." << c.until;
        EXPECT_EQ(counts->below, c.expected.below) << c.since << ".." << c.until;
        EXPECT_EQ(counts->above, c.expected.above) << c.since << ".." << c.until;
    }
}

TEST_P(StoreTest, ScoresAreCountedByRangeAndByNumberWithinThePeriod) {
    const std::tuple<int64_t, int32_t, int32_t> rows[] = {
        {5, 99999, 40},  // outside the period
        {10, 0, 3},   {10, 99, 3}, {11, 100, 5}, {12, 250, 5},
        {13, 499, 9}, {14, 500, 9}, {20, 100000, 12}, {20, 7, 3}};
    int n = 0;
    for (const auto& [at, score, number] : rows) {
        ASSERT_TRUE(store().AddScore(Score(Id("r", n++), at, score, number)));
    }
    const int32_t bounds[] = {1, 100, 200, 500};
    const std::optional<std::vector<int64_t>> ranges = store().CountScoresByRange(10, 20, bounds);
    ASSERT_TRUE(ranges);
    // 0 is below the first bound and not counted; 100 000 falls in the open last range.
    EXPECT_EQ(*ranges, (std::vector<int64_t>{2, 1, 2, 2}));
    const auto numbers = store().CountScoresByNumber(10, 20);
    ASSERT_TRUE(numbers);
    EXPECT_EQ(*numbers, (std::vector<std::pair<int32_t, int64_t>>{{3, 3}, {5, 2}, {9, 2}, {12, 1}}));
    EXPECT_EQ(store().CountScoresByRange(10, 20, {}), std::vector<int64_t>());
}

TEST_P(StoreTest, StatisticsSessionsAreUniqueAndRequestsCountedByAction) {
    ASSERT_TRUE(store().AddSession("abc123", "20270115", 10));
    EXPECT_FALSE(store().AddSession("abc123", "20270116", 11));
    EXPECT_EQ(store().HasSession("abc123"), true);
    EXPECT_EQ(store().HasSession("ABC123"), false);
    // A query is stored as it came, quotes and backslashes included.
    ASSERT_TRUE(store().AddStatsRequest("event", "abc123", "a='1';--\\", 12));
    ASSERT_TRUE(store().AddStatsRequest("event", "abc123", "", 13));
    ASSERT_TRUE(store().AddStatsRequest("start", "abc123", "x=1", 14));
    EXPECT_EQ(store().CountStatsRequests("event"), 2);
    EXPECT_EQ(store().CountStatsRequests("start"), 1);
    EXPECT_EQ(store().CountStatsRequests("playing"), 0);
}

INSTANTIATE_TEST_SUITE_P(Stores, StoreTest, ::testing::Values(StoreMaker(MakeSqlite), StoreMaker(MakePostgres)),
                         [](const auto& info) { return info.index == 0 ? "Sqlite" : "Postgres"; });

}  // namespace
}  // namespace kolbrisk::services
