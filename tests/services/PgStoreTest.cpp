// What only the shared store has to survive: instances starting together on an empty database,
// a database whose schema is newer than the program, and the server going away under it.
#include "services/store/PgStore.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "services/store/SchemaMigrations.h"
#include "services/check/ScoreDigest.h"
#include "support/PostgresServer.h"

namespace kolbrisk::services {
namespace {

StoredScore Game(const std::string& shareId) {
    StoredScore s;
    s.shareId = shareId;
    s.createdAt = 1'800'000'000;
    s.score = 120;
    s.maxNumber = 8;
    s.digest.assign(SCORE_DIGEST_SIZE, 0);
    std::copy(shareId.begin(), shareId.end(), s.digest.begin());
    s.body = {1, 2, 3};
    return s;
}

TEST(PgStoreTest, InstancesOpeningAnEmptyDatabaseTogetherMigrateItOnce) {
    test::PostgresServer& server = test::PostgresServer::Shared();
    const std::string url = server.NewDatabase("together");
    std::vector<std::unique_ptr<PgStore>> stores(4);
    std::vector<std::string> errors(stores.size());
    std::vector<std::thread> openers;
    for (size_t i = 0; i < stores.size(); ++i) {
        openers.emplace_back([&, i] { stores[i] = PgStore::Open(url, errors[i], 2); });
    }
    for (std::thread& t : openers) {
        t.join();
    }
    for (size_t i = 0; i < stores.size(); ++i) {
        ASSERT_TRUE(stores[i]) << errors[i];
    }
    EXPECT_EQ(server.Sql("together", "SELECT string_agg(version::text, ',') FROM schema_version"),
              std::to_string(SchemaMigrations::Latest()) + "\n");
    ASSERT_TRUE(stores[0]->AddScore(Game("first")));
    EXPECT_TRUE(stores[3]->FindByShareId("first"));
}

TEST(PgStoreTest, DatabaseNewerThanTheProgramIsRefusedAndLeftAlone) {
    test::PostgresServer& server = test::PostgresServer::Shared();
    const std::string url = server.NewDatabase("newer");
    std::string error;
    ASSERT_TRUE(PgStore::Open(url, error));
    ASSERT_TRUE(server.Sql("newer", "UPDATE schema_version SET version = 99"));
    EXPECT_FALSE(PgStore::Open(url, error));
    EXPECT_NE(error.find("schema version 99, newer"), std::string::npos) << error;
    EXPECT_EQ(server.Sql("newer", "SELECT version FROM schema_version"), "99\n");
}

// A restarted server leaves every pooled connection dead: the store fails while the server is
// gone (the service answers 503), then serves again on new connections, without losing a row.
TEST(PgStoreTest, StoreServesAgainAfterTheServerIsKilledAndRestarted) {
    test::PostgresServer server;
    std::string error;
    auto store = PgStore::Open(server.Url(), error, 3);
    ASSERT_TRUE(store) << error;
    ASSERT_TRUE(store->AddScore(Game("before")));
    EXPECT_TRUE(store->Reachable());

    server.Kill();
    EXPECT_FALSE(store->AddScore(Game("during")));
    EXPECT_FALSE(store->Reachable());
    const uint64_t errors = store->Errors();
    EXPECT_GT(errors, 0u);

    ASSERT_TRUE(server.Start(error)) << error;
    // Bounded: the back-off is at most a few seconds, and every connection comes back.
    bool back = false;
    for (int i = 0; i < 200 && !back; ++i) {
        back = store->AddScore(Game("after"));
        if (!back) {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
    }
    ASSERT_TRUE(back);
    for (int i = 0; i < 6; ++i) {  // more uses than connections: each pooled one was renewed
        EXPECT_TRUE(store->FindByShareId("before"));
    }
    EXPECT_FALSE(store->FindByShareId("during"));
    EXPECT_EQ(store->CountScores(), 2);
}

TEST(PgStoreTest, UnreachableServerIsAClearFailureAtOpen) {
    std::string error;
    // A port taken by no server: the address only reaches the local machine.
    EXPECT_FALSE(PgStore::Open("postgresql://kolbrisk@127.0.0.1:1/kolbrisk", error));
    EXPECT_FALSE(error.empty());
}

}  // namespace
}  // namespace kolbrisk::services
