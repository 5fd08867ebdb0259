// The program as an operator runs it: the admin port's health check and metrics, and a stop
// that answers what it has taken in before it ends.
#include <gtest/gtest.h>

#include <httplib.h>
#include <signal.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <set>
#include <thread>

#include "ServicesFixture.h"
#include "services/store/SqliteStore.h"
#include "support/FreePort.h"
#include "support/PostgresServer.h"

namespace kolbrisk::services {
namespace {

std::string Body(const test::PlayedGame& game, uint32_t key) {
    const std::vector<uint8_t> bytes = test::SubmissionBody(game, test::KeyFor(key));
    return std::string(bytes.begin(), bytes.end());
}

TEST(OperationsTest, AdminPortReportsHealthAndCountsWhatWasAnswered) {
    test::PostgresServer database;
    test::TempFolder folder;
    const int adminPort = test::FreeLoopbackPort();
    test::ServicesProgram program(folder.Path().string(),
                                  {"--database", database.Url(), "--admin-port",
                                   std::to_string(adminPort)});
    ASSERT_FALSE(program.BaseUrl().empty());
    httplib::Client service(program.BaseUrl());
    httplib::Client admin("127.0.0.1", adminPort);

    const auto healthy = admin.Get("/healthz");
    ASSERT_TRUE(healthy);
    EXPECT_EQ(healthy->status, 200);
    std::string good = Body(test::SelfPlayedGames().front(), 7);
    std::string tampered = good;
    tampered[20] ^= 1;
    ASSERT_EQ(service.Put("/addscore/2/1", good, "application/octet-stream")->status, 200);
    ASSERT_EQ(service.Put("/addscore/2/1", tampered, "application/octet-stream")->status, 400);
    ASSERT_EQ(service.Get("/s/nosuchid")->status, 404);
    // The main port has no admin paths: the front forwards only the main port.
    EXPECT_EQ(service.Get("/metrics")->status, 404);

    // An answer is counted once it has gone out, so the last one may still be on its way to
    // the counters: ask again, a bounded number of times, until the last request shows.
    httplib::Result metrics = admin.Get("/metrics");
    for (int i = 0; i < 100 && metrics &&
                    metrics->body.find("endpoint=\"other\",status=\"404\"") == std::string::npos;
         ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        metrics = admin.Get("/metrics");
    }
    ASSERT_TRUE(metrics);
    EXPECT_EQ(metrics->status, 200);
    for (const char* line :
         {"kolbrisk_requests_total{endpoint=\"addscore\",status=\"200\"} 1\n",
          "kolbrisk_requests_total{endpoint=\"addscore\",status=\"400\"} 1\n",
          "kolbrisk_requests_total{endpoint=\"score_page\",status=\"404\"} 1\n",
          "kolbrisk_requests_total{endpoint=\"other\",status=\"404\"} 1\n",
          "kolbrisk_submissions_total{result=\"accepted\",reason=\"\"} 1\n",
          "kolbrisk_submissions_total{result=\"refused\",reason=\"bad checksum\"} 1\n",
          // A bad checksum is refused before any replay: one check ran.
          "kolbrisk_check_seconds_count 1\n", "kolbrisk_check_seconds_bucket{le=\"+Inf\"} 1\n",
          "kolbrisk_queue_wait_seconds_count 1\n", "kolbrisk_queue_depth 0\n",
          "kolbrisk_database_errors_total 0\n"}) {
        EXPECT_NE(metrics->body.find(line), std::string::npos) << line << metrics->body;
    }

    database.Kill();
    const auto down = admin.Get("/healthz");
    ASSERT_TRUE(down);
    EXPECT_EQ(down->status, 503);
    EXPECT_EQ(down->body, "database unreachable\n");
    EXPECT_EQ(admin.Get("/metrics")->body.find("kolbrisk_database_errors_total 0\n"),
              std::string::npos);
}

// Clients keep submitting distinct games while the program is told to stop: every request it
// took in is answered, and the games answered 200 are exactly the games stored.
TEST(OperationsTest, StopAnswersEveryRequestItTookIn) {
    const std::vector<test::PlayedGame>& games = test::SelfPlayedGames(96, 10, 2);
    test::ProgramServices services;
    ASSERT_FALSE(services.BaseUrl().empty());
    std::atomic<int> accepted{0}, failed{0}, next{0};
    std::mutex mutex;
    std::set<int> acceptedGames;
    std::atomic<bool> stopped{false};
    std::vector<std::thread> clients;
    // As many clients as one address may have checks at once, so none is told to wait.
    for (int c = 0; c < 4; ++c) {
        clients.emplace_back([&] {
            // Bounded: a client ends at its first request that reaches no server.
            for (int n; (n = next++) < static_cast<int>(games.size());) {
                httplib::Client client(services.BaseUrl());
                client.set_read_timeout(30, 0);
                const auto answer = client.Put(
                    "/addscore/2/1", Body(games[static_cast<size_t>(n)], static_cast<uint32_t>(n)),
                    "application/octet-stream");
                if (!answer) {
                    if (stopped) {
                        return;
                    }
                    ++failed;
                } else if (answer->status == 200) {
                    ++accepted;
                    std::lock_guard lock(mutex);
                    acceptedGames.insert(n);
                } else {
                    ++failed;
                }
            }
        });
    }
    while (accepted < 40 && failed == 0 && next < static_cast<int>(games.size())) {
        std::this_thread::yield();
    }
    stopped = true;
    EXPECT_EQ(services.program.Stop(), 0);
    for (std::thread& t : clients) {
        t.join();
    }
    EXPECT_EQ(failed, 0);
    EXPECT_GE(accepted, 40);
    EXPECT_EQ(services.Scores(), static_cast<int64_t>(acceptedGames.size()));
}

}  // namespace
}  // namespace kolbrisk::services
