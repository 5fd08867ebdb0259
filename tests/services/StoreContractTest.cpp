// What every ServiceStore must do, run against each store: one game per digest, rows read back
// by id, and the statistics' caps decided inside the store's own transaction. A store joins by
// adding its factory to the instantiation below.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "services/ScoreDigest.h"
#include "services/ServiceStore.h"
#include "services/SqliteStore.h"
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

INSTANTIATE_TEST_SUITE_P(
    Stores, StoreContractTest,
    testing::Values(NamedFactory{"Sqlite",
                                 [](const std::filesystem::path& folder, std::string& error) {
                                     return std::unique_ptr<ServiceStore>(
                                         SqliteStore::Open(folder / "store.sqlite", error));
                                 }}),
    [](const testing::TestParamInfo<NamedFactory>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace kolbrisk::services
