// Two score services on one database file, as two instances behind one front: the same game sent
// to both at once is one row with one answer, and each answers the same ranks for rows the other
// stored, because each catches up from the store before it answers.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <thread>

#include "ServicesFixture.h"
#include "services/check/ScoreService.h"
#include "services/store/SqliteStore.h"
#include "support/TempFolder.h"

namespace kolbrisk::services {
namespace {

TEST(SharedDatabaseTest, TwoInstancesStoreAGameOnceAndAgreeOnItsRank) {
    const auto& games = test::SelfPlayedGames(4);
    test::TempFolder folder;
    std::string error;
    auto firstStore = SqliteStore::Open(folder.Path() / "shared.sqlite", error);
    auto secondStore = SqliteStore::Open(folder.Path() / "shared.sqlite", error);
    ASSERT_TRUE(firstStore && secondStore) << error;
    const auto now = [] { return int64_t{1'800'000'000}; };
    ScoreService first(*firstStore, {}, now), second(*secondStore, {}, now);

    ASSERT_EQ(first.Submit(test::SubmissionBody(games[0], test::KeyFor(1))).status, 200);
    ASSERT_EQ(second.Submit(test::SubmissionBody(games[1], test::KeyFor(2))).status, 200);
    ASSERT_EQ(first.Submit(test::SubmissionBody(games[2], test::KeyFor(3))).status, 200);

    ServiceAnswer a, b;
    std::thread one([&] { a = first.Submit(test::SubmissionBody(games[3], test::KeyFor(4))); });
    std::thread two([&] { b = second.Submit(test::SubmissionBody(games[3], test::KeyFor(5))); });
    one.join();
    two.join();
    ASSERT_EQ(a.status, 200) << a.body;
    ASSERT_EQ(b.status, 200) << b.body;
    EXPECT_EQ(a.body, b.body);  // the same share id and the same counts of all four rows
    EXPECT_NE(a.body.find("\"higherThan\""), std::string::npos);
    EXPECT_EQ(firstStore->CountScores(), 4);
    const std::string shareId = nlohmann::json::parse(a.body).at("shareId");
    EXPECT_EQ(first.SharePage(shareId).body, second.SharePage(shareId).body);
}

}  // namespace
}  // namespace kolbrisk::services
