// What every ServiceStore must do, run against each store (SQLite, and PostgreSQL on a server the
// test starts): one game per digest even with writers racing, rows read back by id without a gap
// while others write, and the statistics' caps decided inside the store's own transaction. A
// store joins by adding its factory to the instantiation below.
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <memory>
#include <set>
#include <thread>

#include "services/store/PgStore.h"
#include "services/check/ScoreDigest.h"
#include "services/store/ServiceStore.h"
#include "services/store/SqliteStore.h"
#include "support/PostgresServer.h"
#include "support/TempFolder.h"

namespace kolbrisk::services {
namespace {

// Opens a fresh, empty store in `folder`; none with `error` set.
using StoreFactory = std::function<std::unique_ptr<ServiceStore>(const std::filesystem::path& folder,
                                                                 std::string& error)>;

struct NamedFactory {
    const char* name;
    StoreFactory open;
};

// Built by appending: g++ 12 warns falsely about a literal plus a number's text.
std::string Id(const char* prefix, int n) {
    std::string id = prefix;
    id += std::to_string(n);
    return id;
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

// A fresh database on the server shared by the test process; the folder is not used.
std::unique_ptr<ServiceStore> OpenPostgres(const std::filesystem::path&, std::string& error) {
    static std::atomic<int> databases{0};
    const std::string url = test::PostgresServer::Shared().NewDatabase(Id("store_", ++databases));
    return std::unique_ptr<ServiceStore>(PgStore::Open(url, error));
}

class StoreContractTest : public testing::TestWithParam<NamedFactory> {
protected:
    void SetUp() override {
        std::string error;
        _store = GetParam().open(_folder.Path(), error);
        ASSERT_TRUE(_store) << error;
    }
    test::TempFolder _folder;
    std::unique_ptr<ServiceStore> _store;
};

TEST_P(StoreContractTest, OneRowPerDigestAndScoresAreReadBackInIdOrder) {
    StoredScore s;
    s.digest = std::vector<uint8_t>(SCORE_DIGEST_SIZE, 1);
    s.body = {1, 2, 3};
    s.checkScore = 40;
    for (int i = 0; i < 5; ++i) {
        s.shareId = "id" + std::to_string(i);
        s.digest[0] = static_cast<uint8_t>(i);
        s.createdAt = 1000 + i;
        s.score = 10 * i;
        s.seed = -7 - i;  // read back by the daily table
        ASSERT_TRUE(_store->AddScore(s));
    }
    s.shareId = "again";
    EXPECT_FALSE(_store->AddScore(s));  // the digest of the last one
    const auto found = _store->FindByDigest(s.digest);
    ASSERT_TRUE(found);
    EXPECT_EQ(found->shareId, "id4");
    EXPECT_EQ(found->checkScore, 40);
    EXPECT_FALSE(found->checkMaxNumber);

    const auto first = _store->ScoresAfter(0, 3);
    ASSERT_TRUE(first);
    ASSERT_EQ(first->size(), 3u);
    const auto rest = _store->ScoresAfter(first->back().id, 3);
    ASSERT_TRUE(rest);
    ASSERT_EQ(rest->size(), 2u);
    EXPECT_EQ(rest->back().score, 40);
    EXPECT_EQ(rest->back().createdAt, 1004);
    EXPECT_EQ(rest->back().seed, -11);
    EXPECT_LT(first->back().id, rest->front().id);
}

TEST_P(StoreContractTest, StatisticsCapsAndRetention) {
    // Two sessions an hour per address; the hour counts from `since`.
    EXPECT_EQ(_store->AddSession("aaaaaa", "d", 100, "10.0.0.1", 0, 2), SessionAdded::Stored);
    EXPECT_EQ(_store->AddSession("bbbbbb", "d", 110, "10.0.0.1", 0, 2), SessionAdded::Stored);
    EXPECT_EQ(_store->AddSession("cccccc", "d", 120, "10.0.0.1", 0, 2), SessionAdded::TooMany);
    EXPECT_EQ(_store->AddSession("cccccc", "d", 120, "10.0.0.1", 105, 2), SessionAdded::Stored);
    EXPECT_EQ(_store->AddSession("dddddd", "d", 120, "10.0.0.2", 0, 2), SessionAdded::Stored);
    EXPECT_EQ(_store->AddSession("aaaaaa", "d", 130, "10.0.0.3", 0, 2), SessionAdded::KeyTaken);

    EXPECT_EQ(_store->AddStatsRequest("start", "zzzzzz", "q", 200, 0, 3),
              RequestAdded::UnknownSession);
    EXPECT_EQ(_store->AddStatsRequest("start", "aaaaaa", "q", 200, 101, 3), RequestAdded::Expired);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(_store->AddStatsRequest("event", "aaaaaa", "q", 200 + i, 0, 3),
                  RequestAdded::Stored);
    }
    EXPECT_EQ(_store->AddStatsRequest("event", "aaaaaa", "q", 210, 0, 3), RequestAdded::TooMany);
    EXPECT_EQ(_store->AddStatsRequest("event", "dddddd", "q", 300, 0, 3), RequestAdded::Stored);
    EXPECT_EQ(_store->CountStatsRequests("event"), 4);

    // Everything created before 250 goes: three requests and the sessions of 100 to 120.
    EXPECT_EQ(_store->DeleteStatsBefore(250), 3);
    EXPECT_EQ(_store->CountStatsRequests("event"), 1);
    EXPECT_EQ(_store->AddStatsRequest("event", "aaaaaa", "q", 400, 0, 9),
              RequestAdded::UnknownSession);
}

TEST_P(StoreContractTest, StoredScoreComesBackWholeByDigestAndShareId) {
    StoredScore s = Score("Ab3", 7, 1'800'000'123, 4321);
    s.checkScore = 4000;
    ASSERT_TRUE(_store->AddScore(s));
    StoredScore unchecked = Score("noChecks", 8);
    ASSERT_TRUE(_store->AddScore(unchecked));
    for (const std::optional<StoredScore>& found :
         {_store->FindByDigest(s.digest), _store->FindByShareId("Ab3")}) {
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
    EXPECT_FALSE(_store->FindByShareId("noChecks")->checkScore);
    std::vector<uint8_t> other = s.digest;
    other.back() ^= 1;
    EXPECT_FALSE(_store->FindByDigest(other));
    EXPECT_FALSE(_store->FindByShareId("ab3"));
}


TEST_P(StoreContractTest, DigestAndShareIdAreEachStoredOnce) {
    ASSERT_TRUE(_store->AddScore(Score("one", 1)));
    EXPECT_FALSE(_store->AddScore(Score("two", 1)));
    EXPECT_FALSE(_store->AddScore(Score("one", 2)));
    EXPECT_TRUE(_store->AddScore(Score("three", 2)));
    EXPECT_EQ(_store->CountScores(), 2);
    EXPECT_EQ(_store->FindByDigest(Digest(1))->shareId, "one");
}



// Many writers of one game at once, as several instances would be: exactly one row wins.
TEST_P(StoreContractTest, ConcurrentWritersOfOneGameStoreOneRow) {
    std::atomic<int> stored{0};
    std::vector<std::thread> writers;
    for (int i = 0; i < 8; ++i) {
        writers.emplace_back([&, i] {
            if (_store->AddScore(Score(Id("w", i), 9))) {
                ++stored;
            }
        });
    }
    for (std::thread& t : writers) {
        t.join();
    }
    EXPECT_EQ(stored.load(), 1);
    EXPECT_EQ(_store->CountScores(), 1);
}



// A reader that keeps the highest id it has seen, as the rank index does, while writers commit
// in an order of their own: when they are done it has seen every row, once.
TEST_P(StoreContractTest, ReaderByIdMissesNoRowWhileOthersWrite) {
    constexpr int WRITERS = 6, EACH = 40;
    std::atomic<int> writing{WRITERS};
    std::vector<std::thread> writers;
    for (int w = 0; w < WRITERS; ++w) {
        writers.emplace_back([&, w] {
            for (int i = 0; i < EACH; ++i) {
                EXPECT_TRUE(_store->AddScore(Score(Id("c", w * EACH + i), 100 + w * EACH + i)));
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
        const auto rows = _store->ScoresAfter(last, 7);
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



// Caps checked by several writers at once, as by several instances: never passed together.
TEST_P(StoreContractTest, CapsHoldUnderConcurrentWriters) {
    std::atomic<int> sessions{0}, requests{0};
    ASSERT_EQ(_store->AddSession("shared", "d", 100, "10.0.0.9", 0, 100), SessionAdded::Stored);
    std::vector<std::thread> writers;
    for (int i = 0; i < 8; ++i) {
        writers.emplace_back([&, i] {
            for (int k = 0; k < 3; ++k) {
                sessions += _store->AddSession(Id("s", i * 10 + k), "d", 100, "10.0.0.1", 0, 5) ==
                            SessionAdded::Stored;
                requests += _store->AddStatsRequest("event", "shared", "q", 101, 0, 7) ==
                            RequestAdded::Stored;
            }
        });
    }
    for (std::thread& t : writers) {
        t.join();
    }
    EXPECT_EQ(sessions.load(), 5);
    EXPECT_EQ(requests.load(), 7);
    EXPECT_EQ(_store->CountStatsRequests("event"), 7);
}

INSTANTIATE_TEST_SUITE_P(
    Stores, StoreContractTest,
    testing::Values(NamedFactory{"Sqlite",
                                 [](const std::filesystem::path& folder, std::string& error) {
                                     return std::unique_ptr<ServiceStore>(
                                         SqliteStore::Open(folder / "store.sqlite", error));
                                 }},
                    NamedFactory{"Postgres", OpenPostgres}),
    [](const testing::TestParamInfo<NamedFactory>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace kolbrisk::services
