// The same store cases run against each store: the embedded SQLite file and a PostgreSQL server
// started for the test. Whatever the service relies on (one row per digest, rows read back by id
// without a gap even while others write, the statistics' caps) must hold in both.
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <memory>
#include <set>
#include <thread>

#include "services/PgStore.h"
#include "services/ScoreDigest.h"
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
    const std::string url = test::PostgresServer::Shared().NewDatabase(Id("store_", ++databases));
    std::string error;
    made->store = PgStore::Open(url, error);
    EXPECT_TRUE(made->store) << error;
    return made;
}

std::vector<uint8_t> Digest(int n) {
    std::vector<uint8_t> digest(SCORE_DIGEST_SIZE, 0xAB);
    digest[0] = static_cast<uint8_t>(n);
    digest[1] = static_cast<uint8_t>(n >> 8);
    digest[2] = 0;  // a zero byte inside: compared as bytes, not as text
    return digest;
}

StoredScore Score(const std::string& shareId, int digest, int64_t createdAt = 1000,
                  int32_t score = 50) {
    StoredScore s;
    s.shareId = shareId;
    s.createdAt = createdAt;
    s.score = score;
    s.maxNumber = 300;
    s.seed = -2147483000;
    s.gameNumber = 3;
    s.moves = 2;
    s.digest = Digest(digest);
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

TEST_P(StoreTest, StoredScoreComesBackWholeByDigestAndShareId) {
    StoredScore s = Score("Ab3", 7, 1'800'000'123, 4321);
    s.checkScore = 4000;
    ASSERT_TRUE(store().AddScore(s));
    StoredScore unchecked = Score("noChecks", 8);
    ASSERT_TRUE(store().AddScore(unchecked));
    for (const std::optional<StoredScore>& found :
         {store().FindByDigest(s.digest), store().FindByShareId("Ab3")}) {
        ASSERT_TRUE(found);
        EXPECT_GT(found->id, 0);
        EXPECT_EQ(found->shareId, s.shareId);
        EXPECT_EQ(found->createdAt, s.createdAt);
        EXPECT_EQ(found->score, s.score);
        EXPECT_EQ(found->maxNumber, s.maxNumber);
        EXPECT_EQ(found->seed, s.seed);
        EXPECT_EQ(found->gameNumber, s.gameNumber);
        EXPECT_EQ(found->moves, s.moves);
        EXPECT_EQ(found->digest, s.digest);
        EXPECT_EQ(found->checkScore, 4000);
        EXPECT_FALSE(found->checkMaxNumber);
        EXPECT_EQ(found->body, s.body);
    }
    EXPECT_FALSE(store().FindByShareId("noChecks")->checkScore);
    std::vector<uint8_t> other = s.digest;
    other.back() ^= 1;
    EXPECT_FALSE(store().FindByDigest(other));
    EXPECT_FALSE(store().FindByShareId("ab3"));
}

TEST_P(StoreTest, DigestAndShareIdAreEachStoredOnce) {
    ASSERT_TRUE(store().AddScore(Score("one", 1)));
    EXPECT_FALSE(store().AddScore(Score("two", 1)));
    EXPECT_FALSE(store().AddScore(Score("one", 2)));
    EXPECT_TRUE(store().AddScore(Score("three", 2)));
    EXPECT_EQ(store().CountScores(), 2);
    EXPECT_EQ(store().FindByDigest(Digest(1))->shareId, "one");
}

// Many writers of one game at once, as several instances would be: exactly one row wins.
TEST_P(StoreTest, ConcurrentWritersOfOneGameStoreOneRow) {
    std::atomic<int> stored{0};
    std::vector<std::thread> writers;
    for (int i = 0; i < 8; ++i) {
        writers.emplace_back([&, i] {
            if (store().AddScore(Score(Id("w", i), 9))) {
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

TEST_P(StoreTest, ScoresAreReadBackInIdOrderPageByPage) {
    for (int i = 0; i < 5; ++i) {
        ASSERT_TRUE(store().AddScore(Score(Id("p", i), i, 1000 + i, 10 * i)));
    }
    const auto first = store().ScoresAfter(0, 3);
    ASSERT_TRUE(first);
    ASSERT_EQ(first->size(), 3u);
    const auto rest = store().ScoresAfter(first->back().id, 3);
    ASSERT_TRUE(rest);
    ASSERT_EQ(rest->size(), 2u);
    EXPECT_LT(first->front().id, first->back().id);
    EXPECT_LT(first->back().id, rest->front().id);
    EXPECT_EQ(rest->back().score, 40);
    EXPECT_EQ(rest->back().createdAt, 1004);
    EXPECT_EQ(rest->back().maxNumber, 300);
    EXPECT_EQ(store().ScoresAfter(rest->back().id, 3)->size(), 0u);
}

// A reader that keeps the highest id it has seen, as the rank index does, while writers commit
// in an order of their own: when they are done it has seen every row, once.
TEST_P(StoreTest, ReaderByIdMissesNoRowWhileOthersWrite) {
    constexpr int WRITERS = 6, EACH = 40;
    std::atomic<int> writing{WRITERS};
    std::vector<std::thread> writers;
    for (int w = 0; w < WRITERS; ++w) {
        writers.emplace_back([&, w] {
            for (int i = 0; i < EACH; ++i) {
                EXPECT_TRUE(store().AddScore(Score(Id("c", w * EACH + i), 100 + w * EACH + i)));
            }
            --writing;
        });
    }
    std::set<int64_t> seen;
    int64_t last = 0;
    bool finished = false;
    // Bounded: one pass more after the writers finish reads whatever is left.
    for (int pass = 0; pass < 100000 && !finished; ++pass) {
        finished = writing == 0;
        const auto rows = store().ScoresAfter(last, 7);
        ASSERT_TRUE(rows);
        for (const RankRow& row : *rows) {
            EXPECT_TRUE(seen.insert(row.id).second) << "row " << row.id << " read twice";
            last = row.id;
        }
        finished = finished && rows->empty();
    }
    for (std::thread& t : writers) {
        t.join();
    }
    EXPECT_EQ(seen.size(), static_cast<size_t>(WRITERS * EACH));
}

TEST_P(StoreTest, StatisticsCapsAndRetention) {
    ServiceStore& st = store();
    // Two sessions an hour per address; the hour counts from `since`.
    EXPECT_EQ(st.AddSession("aaaaaa", "d", 100, "10.0.0.1", 0, 2), SessionAdded::Stored);
    EXPECT_EQ(st.AddSession("bbbbbb", "d", 110, "10.0.0.1", 0, 2), SessionAdded::Stored);
    EXPECT_EQ(st.AddSession("cccccc", "d", 120, "10.0.0.1", 0, 2), SessionAdded::TooMany);
    EXPECT_EQ(st.AddSession("cccccc", "d", 120, "10.0.0.1", 105, 2), SessionAdded::Stored);
    EXPECT_EQ(st.AddSession("dddddd", "d", 120, "10.0.0.2", 0, 2), SessionAdded::Stored);
    EXPECT_EQ(st.AddSession("aaaaaa", "d", 130, "10.0.0.3", 0, 2), SessionAdded::KeyTaken);

    EXPECT_EQ(st.AddStatsRequest("start", "zzzzzz", "q", 200, 0, 3), RequestAdded::UnknownSession);
    EXPECT_EQ(st.AddStatsRequest("start", "aaaaaa", "q", 200, 101, 3), RequestAdded::Expired);
    for (int i = 0; i < 3; ++i) {
        // A query is stored as it came, quotes and backslashes included.
        EXPECT_EQ(st.AddStatsRequest("event", "aaaaaa", "a='1';--\\", 200 + i, 0, 3),
                  RequestAdded::Stored);
    }
    EXPECT_EQ(st.AddStatsRequest("event", "aaaaaa", "q", 210, 0, 3), RequestAdded::TooMany);
    EXPECT_EQ(st.AddStatsRequest("event", "dddddd", "q", 300, 0, 3), RequestAdded::Stored);
    EXPECT_EQ(st.CountStatsRequests("event"), 4);
    EXPECT_EQ(st.CountStatsRequests("start"), 0);

    // Everything created before 250 goes: three requests and the sessions of 100 to 120.
    EXPECT_EQ(st.DeleteStatsBefore(250), 3);
    EXPECT_EQ(st.CountStatsRequests("event"), 1);
    EXPECT_EQ(st.AddStatsRequest("event", "aaaaaa", "q", 400, 0, 9), RequestAdded::UnknownSession);
}

// Caps checked by several writers at once, as by several instances: never passed together.
TEST_P(StoreTest, CapsHoldUnderConcurrentWriters) {
    std::atomic<int> sessions{0}, requests{0};
    ASSERT_EQ(store().AddSession("shared", "d", 100, "10.0.0.9", 0, 100), SessionAdded::Stored);
    std::vector<std::thread> writers;
    for (int i = 0; i < 8; ++i) {
        writers.emplace_back([&, i] {
            for (int k = 0; k < 3; ++k) {
                sessions += store().AddSession(Id("s", i * 10 + k), "d", 100, "10.0.0.1", 0, 5) ==
                            SessionAdded::Stored;
                requests += store().AddStatsRequest("event", "shared", "q", 101, 0, 7) ==
                            RequestAdded::Stored;
            }
        });
    }
    for (std::thread& t : writers) {
        t.join();
    }
    EXPECT_EQ(sessions.load(), 5);
    EXPECT_EQ(requests.load(), 7);
    EXPECT_EQ(store().CountStatsRequests("event"), 7);
}

INSTANTIATE_TEST_SUITE_P(Stores, StoreTest,
                         ::testing::Values(StoreMaker(MakeSqlite), StoreMaker(MakePostgres)),
                         [](const auto& info) { return info.index == 0 ? "Sqlite" : "Postgres"; });

}  // namespace
}  // namespace kolbrisk::services
