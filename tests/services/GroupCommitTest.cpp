// Accepted games written in batches: callers that arrive together share one transaction and each
// learns its own game's fate; a duplicate inside a batch (or stored before, or by another
// instance's batch at the same moment) leaves the batch's other games stored; a transaction that
// fails stores none of its games and the service answers each of them 503.
#include "services/store/GroupCommit.h"

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <atomic>
#include <condition_variable>
#include <functional>
#include <map>
#include <mutex>
#include <thread>

#include "ServicesFixture.h"
#include "services/store/PgStore.h"
#include "services/check/ScoreDigest.h"
#include "services/check/ScoreService.h"
#include "services/store/SqliteStore.h"
#include "support/PostgresServer.h"
#include "support/TempFolder.h"

namespace kolbrisk::services {
namespace {

using namespace std::chrono_literals;

// A window no test waits out: a batch is written as soon as it is full.
GroupCommitOptions FullBatchesOf(size_t n) {
    return {std::chrono::microseconds(60s), n};
}

StoredScore Game(int n, int32_t score = 100) {
    StoredScore s;
    s.shareId = "share" + std::to_string(n);
    s.createdAt = 1'800'000'000;
    s.score = score;
    s.maxNumber = 9;
    s.digest.assign(SCORE_DIGEST_SIZE, 0x5A);
    s.digest[0] = static_cast<uint8_t>(n);
    s.body = {1, 2, static_cast<uint8_t>(n)};
    return s;
}

// Each game added from a thread of its own, all at once; each AddScore's result.
std::vector<bool> AddAtOnce(ServiceStore& store, const std::vector<StoredScore>& games) {
    std::vector<char> stored(games.size(), 0);
    std::vector<std::thread> threads;
    for (size_t i = 0; i < games.size(); ++i) {
        threads.emplace_back([&, i] { stored[i] = store.AddScore(games[i]); });
    }
    for (std::thread& t : threads) {
        t.join();
    }
    return std::vector<bool>(stored.begin(), stored.end());
}

TEST(GroupCommitTest, CallersArrivingTogetherShareOneWriteAndEachGetsItsOwnOutcome) {
    std::mutex mutex;
    std::vector<size_t> batches;
    GroupCommit group(
        [&](std::span<const StoredScore* const> scores, std::vector<BatchedScore>& outcomes) {
            std::lock_guard lock(mutex);
            batches.push_back(scores.size());
            for (size_t i = 0; i < scores.size(); ++i) {
                outcomes[i] = scores[i]->score % 2 ? BatchedScore::Taken : BatchedScore::Stored;
            }
            return true;
        },
        FullBatchesOf(4));
    std::vector<StoredScore> games;
    for (int i = 0; i < 8; ++i) {
        games.push_back(Game(i, i));
    }
    std::vector<BatchedScore> outcomes(games.size());
    std::vector<std::thread> threads;
    for (size_t i = 0; i < games.size(); ++i) {
        threads.emplace_back([&, i] { outcomes[i] = group.Add(games[i]); });
    }
    for (std::thread& t : threads) {
        t.join();
    }
    EXPECT_EQ(batches, (std::vector<size_t>{4, 4}));
    for (size_t i = 0; i < games.size(); ++i) {
        EXPECT_EQ(outcomes[i], i % 2 ? BatchedScore::Taken : BatchedScore::Stored) << i;
    }
}

TEST(GroupCommitTest, AFailedTransactionFailsEveryGameOfItsBatchWhateverItFoundBefore) {
    GroupCommit group(
        [](std::span<const StoredScore* const>, std::vector<BatchedScore>& outcomes) {
            outcomes.assign(outcomes.size(), BatchedScore::Stored);
            return false;
        },
        FullBatchesOf(3));
    std::vector<BatchedScore> outcomes(3);
    std::vector<std::thread> threads;
    const StoredScore game = Game(1);
    for (size_t i = 0; i < outcomes.size(); ++i) {
        threads.emplace_back([&, i] { outcomes[i] = group.Add(game); });
    }
    for (std::thread& t : threads) {
        t.join();
    }
    EXPECT_EQ(outcomes, std::vector<BatchedScore>(3, BatchedScore::Failed));
}

TEST(GroupCommitTest, ALoneGameIsWrittenOnceItsWindowEnds) {
    std::atomic<int> writes{0};
    GroupCommit group(
        [&](std::span<const StoredScore* const> scores, std::vector<BatchedScore>& outcomes) {
            writes += static_cast<int>(scores.size());
            outcomes.assign(outcomes.size(), BatchedScore::Stored);
            return true;
        },
        {std::chrono::microseconds(1000), 64});
    EXPECT_EQ(group.Add(Game(1)), BatchedScore::Stored);
    EXPECT_EQ(group.Add(Game(2)), BatchedScore::Stored);
    EXPECT_EQ(writes.load(), 2);
}

TEST(GroupCommitTest, SeveralWritersHaveBatchesInFlightAtOnce) {
    std::mutex mutex;
    std::condition_variable changed;
    int writing = 0, most = 0;
    GroupCommit group(
        [&](std::span<const StoredScore* const>, std::vector<BatchedScore>& outcomes) {
            std::unique_lock lock(mutex);
            most = std::max(most, ++writing);
            changed.notify_all();
            // Held until a second batch is being written too (bounded, so that a single writer
            // fails the test rather than hanging it).
            changed.wait_for(lock, 10s, [&] { return most >= 2; });
            --writing;
            outcomes.assign(outcomes.size(), BatchedScore::Stored);
            return true;
        },
        {std::chrono::microseconds(0), 1, 2});
    std::vector<BatchedScore> outcomes(2);
    std::thread first([&] { outcomes[0] = group.Add(Game(1)); });
    std::thread second([&] { outcomes[1] = group.Add(Game(2)); });
    first.join();
    second.join();
    EXPECT_EQ(most, 2);
    EXPECT_EQ(outcomes, std::vector<BatchedScore>(2, BatchedScore::Stored));
}

// Each store, opened with batches of a given size; `refuse` makes every commit that holds a
// game of score 666 fail.
struct BatchedStore {
    const char* name;
    std::function<std::unique_ptr<ServiceStore>(const std::filesystem::path&, GroupCommitOptions)>
        open;
    std::function<void(const std::filesystem::path&)> refuse;
};

std::string PostgresDatabase(const std::filesystem::path& folder) {
    // One database per folder: the folder's name is unique to the test.
    return "batch_" + std::to_string(std::hash<std::string>()(folder.string()) % 1000000000);
}

const BatchedStore SQLITE{
    "Sqlite",
    [](const std::filesystem::path& folder, GroupCommitOptions options) {
        std::string error;
        std::unique_ptr<ServiceStore> store =
            SqliteStore::Open(folder / "store.sqlite", error, options);
        EXPECT_TRUE(store) << error;
        return store;
    },
    [](const std::filesystem::path& folder) {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open((folder / "store.sqlite").string().c_str(), &db), SQLITE_OK);
        EXPECT_EQ(sqlite3_exec(db,
                               "CREATE TRIGGER refuse BEFORE INSERT ON scores WHEN NEW.score = 666 "
                               "BEGIN SELECT RAISE(ABORT, 'refused'); END",
                               nullptr, nullptr, nullptr),
                  SQLITE_OK);
        sqlite3_close(db);
    }};

const BatchedStore POSTGRES{
    "Postgres",
    [](const std::filesystem::path& folder, GroupCommitOptions options) {
        static std::mutex made;
        std::string url;
        {
            // The first store of a folder makes its database; a second one shares it.
            std::lock_guard lock(made);
            static std::map<std::string, std::string> urls;
            const std::string name = PostgresDatabase(folder);
            auto& known = urls[name];
            if (known.empty()) {
                known = test::PostgresServer::Shared().NewDatabase(name);
            }
            url = known;
        }
        std::string error;
        std::unique_ptr<ServiceStore> store =
            PgStore::Open(url, error, PgStore::DEFAULT_CONNECTIONS, options);
        EXPECT_TRUE(store) << error;
        return store;
    },
    [](const std::filesystem::path& folder) {
        // Deferred: the refusal comes at the commit itself.
        EXPECT_TRUE(test::PostgresServer::Shared().Sql(
            PostgresDatabase(folder),
            "CREATE FUNCTION refuse() RETURNS trigger LANGUAGE plpgsql AS "
            "$$ BEGIN RAISE EXCEPTION 'refused'; END $$; "
            "CREATE CONSTRAINT TRIGGER refuse AFTER INSERT ON scores DEFERRABLE INITIALLY "
            "DEFERRED FOR EACH ROW WHEN (NEW.score = 666) EXECUTE FUNCTION refuse();"));
    }};

class BatchedStoreTest : public testing::TestWithParam<BatchedStore> {
protected:
    test::TempFolder _folder;
};

TEST_P(BatchedStoreTest, DuplicatesInsideAndBeforeABatchLeaveItsOtherGamesStored) {
    const std::unique_ptr<ServiceStore> store = GetParam().open(_folder.Path(), FullBatchesOf(5));
    ASSERT_TRUE(store);
    ASSERT_TRUE(AddAtOnce(*store, {Game(1), Game(2), Game(3), Game(4), Game(5)}) ==
                std::vector<bool>(5, true));

    // One batch: a game stored before, the same new game twice, a share id taken, a new game.
    StoredScore twin = Game(7);
    twin.shareId = "twin";
    StoredScore sharedId = Game(8);
    sharedId.shareId = Game(2).shareId;
    const std::vector<bool> stored =
        AddAtOnce(*store, {Game(1), Game(6), Game(7), twin, sharedId});
    EXPECT_FALSE(stored[0]);
    EXPECT_TRUE(stored[1]);
    EXPECT_NE(stored[2], stored[3]) << "one of the twins, and only one, is stored";
    EXPECT_FALSE(stored[4]);
    EXPECT_EQ(store->CountScores(), 7);
    EXPECT_EQ(store->FindByDigest(Game(1).digest)->shareId, Game(1).shareId);
    EXPECT_EQ(store->FindByDigest(Game(7).digest)->shareId, stored[2] ? "share7" : "twin");
    EXPECT_FALSE(store->FindByDigest(Game(8).digest));
}

TEST_P(BatchedStoreTest, ACommitThatFailsStoresNoneOfItsBatch) {
    const std::unique_ptr<ServiceStore> store = GetParam().open(_folder.Path(), FullBatchesOf(3));
    ASSERT_TRUE(store);
    GetParam().refuse(_folder.Path());
    EXPECT_TRUE(AddAtOnce(*store, {Game(1), Game(2, 666), Game(3)}) ==
                std::vector<bool>(3, false));
    EXPECT_EQ(store->CountScores(), 0);
    // The store goes on: the next batch without the refused game is stored whole.
    EXPECT_TRUE(AddAtOnce(*store, {Game(1), Game(3), Game(4)}) == std::vector<bool>(3, true));
    const auto rows = store->ScoresAfter(0, 10);
    ASSERT_TRUE(rows);
    EXPECT_EQ(rows->size(), 3u);
}

// Two instances' batches holding the same games, each in the order its callers came, at once:
// each game is one row, and no batch fails on the other (as it would when each waited on a row
// the other held).
TEST_P(BatchedStoreTest, TwoStoresBatchingTheSameGamesStoreEachOnceAndFailNone) {
    constexpr int GAMES = 12;
    const std::unique_ptr<ServiceStore> first = GetParam().open(_folder.Path(), FullBatchesOf(GAMES));
    const std::unique_ptr<ServiceStore> second =
        GetParam().open(_folder.Path(), FullBatchesOf(GAMES));
    ASSERT_TRUE(first && second);
    std::vector<StoredScore> forward, backward;
    for (int i = 0; i < GAMES; ++i) {
        forward.push_back(Game(i));
        backward.push_back(Game(GAMES - 1 - i));
        backward.back().shareId += "b";
    }
    std::vector<bool> a, b;
    std::thread one([&] { a = AddAtOnce(*first, forward); });
    std::thread two([&] { b = AddAtOnce(*second, backward); });
    one.join();
    two.join();
    for (int i = 0; i < GAMES; ++i) {
        const bool byFirst = a[static_cast<size_t>(i)];
        const bool bySecond = b[static_cast<size_t>(GAMES - 1 - i)];
        EXPECT_NE(byFirst, bySecond) << "game " << i;
        const auto row = first->FindByDigest(Game(i).digest);
        ASSERT_TRUE(row) << "game " << i;
        EXPECT_EQ(row->shareId, Game(i).shareId + (byFirst ? "" : "b"));
    }
    EXPECT_EQ(first->CountScores(), GAMES);
    EXPECT_EQ(first->Errors() + second->Errors(), 0u) << "a batch failed";
}

INSTANTIATE_TEST_SUITE_P(Stores, BatchedStoreTest, testing::Values(SQLITE, POSTGRES),
                         [](const testing::TestParamInfo<BatchedStore>& info) {
                             return std::string(info.param.name);
                         });

// The service over a store whose commits fail: every game of the failed batches is answered 503
// with a time to come back, none 200; sent again once the store takes them, each is stored.
TEST(GroupCommitServiceTest, GamesOfAFailedCommitAreEachAnswered503AndStoredWhenSentAgain) {
    const auto& games = test::SelfPlayedGames(4);
    test::TempFolder folder;
    std::string error;
    auto store = SqliteStore::Open(folder.Path() / "store.sqlite", error, {1000us, 4});
    ASSERT_TRUE(store) << error;
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open((folder.Path() / "store.sqlite").string().c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db,
                           "CREATE TRIGGER refuse BEFORE INSERT ON scores BEGIN "
                           "SELECT RAISE(ABORT, 'disk full'); END",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    ScoreService service(*store, {}, [] { return int64_t{1'800'000'000}; });
    const auto submitAll = [&] {
        std::vector<ServiceAnswer> answers(games.size());
        std::vector<std::thread> clients;
        for (size_t i = 0; i < games.size(); ++i) {
            clients.emplace_back([&, i] {
                answers[i] = service.Submit(
                    test::SubmissionBody(games[i], test::KeyFor(static_cast<uint32_t>(i))),
                    "client" + std::to_string(i));
            });
        }
        for (std::thread& t : clients) {
            t.join();
        }
        return answers;
    };
    for (const ServiceAnswer& answer : submitAll()) {
        EXPECT_EQ(answer.status, 503) << answer.body;
        EXPECT_GT(answer.retryAfter, 0);
    }
    EXPECT_EQ(store->CountScores(), 0);

    ASSERT_EQ(sqlite3_exec(db, "DROP TRIGGER refuse", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
    for (const ServiceAnswer& answer : submitAll()) {
        EXPECT_EQ(answer.status, 200) << answer.body;
    }
    EXPECT_EQ(store->CountScores(), static_cast<int64_t>(games.size()));
}

}  // namespace
}  // namespace kolbrisk::services
