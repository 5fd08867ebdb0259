// A primary with one synchronous standby: while the standby is down, a commit waits (nothing is
// answered as stored that only one machine holds), and the operator's way out, clearing
// synchronous_standby_names on the primary, lets the waiting commit through.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "services/store/PgStore.h"
#include "services/check/ScoreDigest.h"
#include "support/PostgresServer.h"

namespace kolbrisk::services {
namespace {

TEST(StandbyTest, CommitWaitsWhileTheSynchronousStandbyIsDownUntilTheOperatorReleasesIt) {
    test::PostgresServer primary;
    const auto standby = test::PostgresServer::StandbyOf(primary, "standby1");
    std::string error;
    ASSERT_TRUE(primary.RequireSynchronousStandby("standby1", error)) << error;
    const auto store = PgStore::Open(primary.Url(), error, 2);
    ASSERT_TRUE(store) << error;

    StoredScore score;
    score.shareId = "waiting123";
    score.createdAt = 1000;
    score.score = 40;
    score.maxNumber = 9;
    score.seed = 77;
    score.moves = 1;
    score.digest = std::vector<uint8_t>(SCORE_DIGEST_SIZE, 0x5A);
    score.body = {1, 2, 3};
    // With the standby up, a commit goes through as usual.
    StoredScore first = score;
    first.shareId = "streaming1";
    first.digest[0] = 0x01;
    ASSERT_TRUE(store->AddScore(first));

    standby->Stop();
    std::atomic<bool> finished{false}, stored{false};
    std::thread writer([&] {
        stored = store->AddScore(score);
        finished = true;
    });
    std::this_thread::sleep_for(std::chrono::seconds(2));
    EXPECT_FALSE(finished) << "a commit went through with its synchronous standby down";

    ASSERT_TRUE(primary.Sql("kolbrisk", "ALTER SYSTEM SET synchronous_standby_names = ''"));
    ASSERT_TRUE(primary.Sql("kolbrisk", "SELECT pg_reload_conf()"));
    writer.join();
    EXPECT_TRUE(stored);
    const auto found = store->FindByDigest(score.digest);
    ASSERT_TRUE(found);
    EXPECT_EQ(found->shareId, "waiting123");
}

}  // namespace
}  // namespace kolbrisk::services
