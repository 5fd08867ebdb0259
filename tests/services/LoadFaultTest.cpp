// Many instances behind the public front on one PostgreSQL under a load of real, distinct
// self-played games, with one instance and then the database's postmaster killed mid-run: no
// game answered 200 is lost, none is stored twice, and every instance serves afterwards. The
// same games on one instance over SQLite give the figure to compare with. The short form runs
// in make test; `make load` runs the full one (sizes below, from the environment).
#include <gtest/gtest.h>

#include <httplib.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <mutex>
#include <signal.h>
#include <thread>

#include "LoadGames.h"
#include "PublicFront.h"
#include "ServicesFixture.h"
#include "services/PgStore.h"
#include "services/SqliteStore.h"
#include "support/PostgresServer.h"

namespace kolbrisk::services {
namespace {

using Clock = std::chrono::steady_clock;
using test::LoadShape;
using test::Setting;

struct Outcome {
    std::string shareId;  // of the 200 answer; empty when the game was never accepted
    double seconds = 0;   // of the attempt that was answered 200
};

struct RunFigures {
    double seconds = 0;
    double perSecond = 0;
    double p50 = 0, p99 = 0;
    int unavailable = 0;  // 503 answers and requests no instance took, each retried
};

// The instances a client may send to; a killed one is taken out and its successor put in.
class Instances {
public:
    void Set(size_t i, const std::string& url) {
        std::lock_guard lock(_mutex);
        if (_urls.size() <= i) {
            _urls.resize(i + 1);
        }
        _urls[i] = url;
    }
    std::string Pick(size_t n) {
        std::lock_guard lock(_mutex);
        for (size_t tried = 0; tried < _urls.size(); ++tried) {
            const std::string& url = _urls[(n + tried) % _urls.size()];
            if (!url.empty()) {
                return url;
            }
        }
        return {};
    }

private:
    std::mutex _mutex;
    std::vector<std::string> _urls;
};

// Every body sent once until it is answered 200, as the game's sender retries; `during` runs
// beside the clients with the count of games answered so far.
RunFigures Load(const std::vector<std::string>& bodies, Instances& instances, int clients,
                std::vector<Outcome>& outcomes,
                const std::function<void(const std::atomic<int>&)>& during = {}) {
    outcomes.assign(bodies.size(), {});
    std::atomic<int> next{0}, answered{0}, unavailable{0};
    std::atomic<bool> done{false};
    const Clock::time_point start = Clock::now();
    // A front or database that never comes back fails the run in bounded time.
    const Clock::time_point deadline =
        start + std::chrono::seconds(Setting("KOLBRISK_LOAD_SECONDS", 600));
    std::vector<std::thread> threads;
    for (int c = 0; c < clients; ++c) {
        threads.emplace_back([&, c] {
            std::string address = "10.1.";
            address += std::to_string(c / 250) + "." + std::to_string(1 + c % 250);
            for (int i; (i = next++) < static_cast<int>(bodies.size());) {
                // Bounded: a game still refused after these attempts stays unaccepted, and the
                // test's checks below fail on it.
                for (int attempt = 0; attempt < 600 && Clock::now() < deadline; ++attempt) {
                    const std::string url = instances.Pick(static_cast<size_t>(i + attempt + c));
                    httplib::Client client(url);
                    // Each client is a player of its own address, as a front reports it, so
                    // that one instance reached directly gives none of them a smaller share.
                    client.set_default_headers({{"X-Real-IP", address}});
                    client.set_connection_timeout(2, 0);
                    client.set_read_timeout(30, 0);
                    const Clock::time_point sent = Clock::now();
                    const auto answer =
                        client.Put("/addscore/2/1", bodies[static_cast<size_t>(i)],
                                   "application/octet-stream");
                    if (answer && answer->status == 200) {
                        const auto rank = nlohmann::json::parse(answer->body, nullptr, false);
                        outcomes[static_cast<size_t>(i)] = {
                            rank.is_discarded() ? "" : rank.value("shareId", ""),
                            std::chrono::duration<double>(Clock::now() - sent).count()};
                        ++answered;
                        break;
                    }
                    ++unavailable;
                    std::this_thread::sleep_for(std::chrono::milliseconds(50));
                }
            }
        });
    }
    std::thread side;
    if (during) {
        side = std::thread([&] { during(answered); });
    }
    for (std::thread& t : threads) {
        t.join();
    }
    done = true;
    if (side.joinable()) {
        side.join();
    }
    RunFigures figures;
    figures.seconds = std::chrono::duration<double>(Clock::now() - start).count();
    figures.perSecond = static_cast<double>(bodies.size()) / figures.seconds;
    figures.unavailable = unavailable;
    std::vector<double> latencies;
    for (const Outcome& o : outcomes) {
        if (!o.shareId.empty()) {
            latencies.push_back(o.seconds);
        }
    }
    std::sort(latencies.begin(), latencies.end());
    if (!latencies.empty()) {
        figures.p50 = latencies[latencies.size() / 2];
        figures.p99 = latencies[std::min(latencies.size() - 1, latencies.size() * 99 / 100)];
    }
    return figures;
}

void Print(const char* what, const RunFigures& f, size_t games, double moves) {
    std::cout << what << ": " << games << " games (" << moves << " moves on average) in "
              << f.seconds << " s: " << f.perSecond << " checked submissions per second, p50 "
              << 1000 * f.p50 << " ms, p99 " << 1000 * f.p99 << " ms, " << f.unavailable
              << " attempts retried\n";
}

TEST(LoadFaultTest, InstancesAndDatabaseKilledMidRunLoseNoAcceptedGame) {
    const LoadShape shape;
    // Each phase says when it ends, so a run that stalls shows where.
    const Clock::time_point began = Clock::now();
    auto phase = [&](const char* what) {
        std::cout << what << " after "
                  << std::chrono::duration<double>(Clock::now() - began).count() << " s"
                  << std::endl;
    };
    const std::vector<test::PlayedGame> games = test::DistinctGames(shape);
    phase("games played");
    ASSERT_EQ(static_cast<int>(games.size()), shape.games) << "too few long self-played games";
    double moves = 0;
    const std::vector<std::string> bodies = test::Bodies(games, moves);

    phase("submissions made");
    // The figure to compare with: one instance on SQLite, the same games, no faults.
    std::vector<Outcome> outcomes;
    RunFigures sqlite;
    {
        test::ProgramServices one;
        Instances instances;
        instances.Set(0, one.BaseUrl());
        sqlite = Load(bodies, instances, shape.clients, outcomes);
        EXPECT_EQ(one.Scores(), static_cast<int64_t>(bodies.size()));
    }

    phase("SQLite run done");
    test::PostgresServer database;
    phase("PostgreSQL started");
    const int n = shape.instances;
    // The front's limits per client address are for players; this load is one address.
    test::PublicFront front({"--instances", std::to_string(n), "--database", database.Url(),
                             "--rate", "100000", "--burst", "100000", "--connections", "10000"});
    ASSERT_EQ(front.listening, "listening on " + front.Http()) << "the front did not start";
    phase("front started");
    Instances instances;
    instances.Set(0, front.Http());
    const int total = static_cast<int>(bodies.size());
    const RunFigures pg = Load(bodies, instances, shape.clients, outcomes, [&](const auto& answered) {
        auto waitFor = [&](int count) {
            const Clock::time_point until = Clock::now() + std::chrono::seconds(300);
            while (answered < count && Clock::now() < until) {
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
            }
        };
        waitFor(total / 4);
        // The front starts a killed instance again on its own port.
        EXPECT_EQ(kill(front.InstancePid(1), SIGKILL), 0);
        waitFor(total / 2);
        database.Kill();
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        std::string error;
        EXPECT_TRUE(database.Start(error)) << error;
    });

    phase("PostgreSQL run done");
    std::string error;
    const auto store = PgStore::Open(database.Url(), error, 1);
    ASSERT_TRUE(store) << error;
    int accepted = 0;
    for (size_t i = 0; i < outcomes.size(); ++i) {
        if (outcomes[i].shareId.empty()) {
            ADD_FAILURE() << "game " << i << " was never accepted";
            continue;
        }
        ++accepted;
        const std::optional<StoredScore> stored = store->FindByShareId(outcomes[i].shareId);
        ASSERT_TRUE(stored) << "game " << i << " answered 200 is not stored";
        EXPECT_EQ(std::string(stored->body.begin(), stored->body.end()), bodies[i]);
    }
    // One row per game: a game stored twice would show as more rows than games.
    EXPECT_EQ(store->CountScores(), static_cast<int64_t>(accepted));
    // What a stored game costs the database, with its indexes, for the capacity figures.
    const auto bytes = database.Sql(
        "kolbrisk", "SELECT pg_total_relation_size('scores') / GREATEST(COUNT(*), 1) FROM scores");
    for (int i = 1; i <= n; ++i) {
        httplib::Client client(front.InstanceUrl(i));
        const auto answer = client.Get("/isg");
        EXPECT_TRUE(answer && answer->status == 200) << "instance " << i;
    }
    EXPECT_GE(front.Children().size(), static_cast<size_t>(n + 2)) << "instance 1 was not restarted";
    Print("1 instance on SQLite", sqlite, bodies.size(), moves);
    Print((std::to_string(n) + " instances on PostgreSQL behind the front, 1 instance and the "
                               "postmaster killed").c_str(),
          pg, bodies.size(), moves);
    std::cout << "ratio " << pg.perSecond / sqlite.perSecond << "; "
              << (bytes ? *bytes : std::string("?\n")).substr(0, bytes ? bytes->size() - 1 : 1)
              << " bytes per stored game in PostgreSQL, indexes included\n";
}

}  // namespace
}  // namespace kolbrisk::services
