// Several kolbrisk-services programs on one PostgreSQL database, sharing nothing else: one game
// sent to two of them at once is stored once with one answer, share ids and pages are the same
// on each, and a database that goes away is a 503 until it is back, never a lost game.
#include <gtest/gtest.h>

#include <httplib.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "ServicesFixture.h"
#include "protocol/GlobalRankSerializer.h"
#include "services/store/PgStore.h"
#include "support/PostgresServer.h"

namespace kolbrisk::services {
namespace {

struct Answer {
    int status = 0;
    std::string body;
    std::string retryAfter;
};

Answer Call(const std::string& baseUrl, const std::string& method, const std::string& path,
            const std::string& body = "") {
    httplib::Client client(baseUrl);
    client.set_read_timeout(30, 0);
    const httplib::Result result = method == "PUT"
                                       ? client.Put(path, body, "application/octet-stream")
                                       : client.Get(path);
    if (!result) {
        return {};
    }
    return {result->status, result->body, result->get_header_value("Retry-After")};
}

std::string Body(const test::PlayedGame& game, uint32_t key) {
    const std::vector<uint8_t> bytes = test::SubmissionBody(game, test::KeyFor(key));
    return std::string(bytes.begin(), bytes.end());
}

class ManyInstancesTest : public ::testing::Test {
protected:
    test::PostgresServer database;
    test::TempFolder folderA, folderB;
    test::ServicesProgram a{folderA.Path().string(), {"--database", database.Url()}};
    test::ServicesProgram b{folderB.Path().string(), {"--database", database.Url()}};

    int64_t Rows() {
        std::string error;
        const auto store = PgStore::Open(database.Url(), error, 1);
        return store ? store->CountScores().value_or(-1) : -1;
    }
};

TEST_F(ManyInstancesTest, OneGameSentToTwoInstancesAtOnceIsStoredOnceWithOneAnswer) {
    ASSERT_FALSE(a.BaseUrl().empty());
    ASSERT_FALSE(b.BaseUrl().empty());
    const std::vector<test::PlayedGame>& games = test::SelfPlayedGames(6);
    for (size_t g = 0; g < games.size(); ++g) {
        const std::string body = Body(games[g], static_cast<uint32_t>(g));
        Answer fromA, fromB;
        std::atomic<int> ready{0};
        auto send = [&](const std::string& url, Answer& into) {
            ++ready;
            while (ready.load() < 2) {
            }
            into = Call(url, "PUT", "/addscore/2/1", body);
        };
        std::thread toA(send, a.BaseUrl(), std::ref(fromA));
        std::thread toB(send, b.BaseUrl(), std::ref(fromB));
        toA.join();
        toB.join();
        ASSERT_EQ(fromA.status, 200) << fromA.body;
        ASSERT_EQ(fromB.status, 200) << fromB.body;
        EXPECT_EQ(fromA.body, fromB.body) << "game " << g;
    }
    EXPECT_EQ(Rows(), static_cast<int64_t>(games.size()));
}

TEST_F(ManyInstancesTest, ShareIdsRanksAndPagesAgreeOnEveryInstance) {
    const std::vector<test::PlayedGame>& games = test::SelfPlayedGames(6);
    const Answer first = Call(a.BaseUrl(), "PUT", "/addscore/2/1", Body(games[0], 1));
    ASSERT_EQ(first.status, 200) << first.body;
    ASSERT_EQ(Call(b.BaseUrl(), "PUT", "/addscore/2/1", Body(games[1], 2)).status, 200);
    const auto rank = protocol::GlobalRankSerializer::Deserialize(first.body);
    ASSERT_TRUE(rank);

    // The retry of the first game, answered by the other instance, has its share id and a rank
    // that now counts the second game too, as the first instance counts it.
    const Answer retryOnB = Call(b.BaseUrl(), "PUT", "/addscore/2/1", Body(games[0], 1));
    const Answer retryOnA = Call(a.BaseUrl(), "PUT", "/addscore/2/1", Body(games[0], 1));
    ASSERT_EQ(retryOnB.status, 200);
    EXPECT_EQ(retryOnB.body, retryOnA.body);
    EXPECT_NE(retryOnB.body.find(rank->ShareId), std::string::npos);

    const Answer linkOnB = Call(b.BaseUrl(), "PUT", "/share", rank->ShareId);
    EXPECT_EQ(linkOnB.status, 200);
    EXPECT_EQ(linkOnB.body, R"({"url":"s/)" + rank->ShareId + R"("})");
    const Answer pageOnA = Call(a.BaseUrl(), "GET", "/s/" + rank->ShareId);
    const Answer pageOnB = Call(b.BaseUrl(), "GET", "/s/" + rank->ShareId);
    EXPECT_EQ(pageOnA.status, 200);
    EXPECT_EQ(pageOnA.body, pageOnB.body);
    EXPECT_EQ(Rows(), 2);
}

TEST_F(ManyInstancesTest, DatabaseGoneIsA503UntilItIsBackAndTheGameIsThenStoredOnce) {
    const std::vector<test::PlayedGame>& games = test::SelfPlayedGames(6);
    ASSERT_EQ(Call(a.BaseUrl(), "PUT", "/addscore/2/1", Body(games[2], 3)).status, 200);
    database.Kill();
    const std::string body = Body(games[3], 4);
    const Answer meanwhile = Call(a.BaseUrl(), "PUT", "/addscore/2/1", body);
    EXPECT_EQ(meanwhile.status, 503) << meanwhile.body;
    EXPECT_EQ(meanwhile.retryAfter, "1");

    std::string error;
    ASSERT_TRUE(database.Start(error)) << error;
    // The client's own retry, as the game's sender does it; bounded by the store's back-off.
    Answer later;
    for (int i = 0; i < 100 && later.status != 200; ++i) {
        later = Call(i % 2 ? a.BaseUrl() : b.BaseUrl(), "PUT", "/addscore/2/1", body);
        if (later.status != 200) {
            EXPECT_EQ(later.status, 503);
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
    }
    EXPECT_EQ(later.status, 200);
    EXPECT_EQ(Rows(), 2);
    EXPECT_EQ(Call(b.BaseUrl(), "GET", "/isg").body, "N");
}

}  // namespace
}  // namespace kolbrisk::services
