// Many instances behind the public front on a PostgreSQL primary with a synchronous standby,
// under a load of real, distinct self-played games, with one instance and then the primary
// killed mid-run and the standby promoted: no game answered 200 is lost, none is stored twice,
// and every instance serves on the promoted server without being started again. The same games
// on one instance over SQLite give the figure to compare with. The short form runs in make
// test; `make load` runs the full one (sizes below, from the environment).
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
#include "services/store/PgStore.h"
#include "services/store/SqliteStore.h"
#include "support/PostgresServer.h"

namespace kolbrisk::services {
namespace {

using Clock = std::chrono::steady_clock;
using test::DistinctGames;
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
    std::vector<Clock::time_point> refusals;  // when each of those came, in order
};

// The refused attempts around `fault`: the unbroken run of them (no gap of a second) from the
// first at or after it. What a player saw of the failover.
struct Outage {
    double from = 0, to = 0;  // seconds after the fault
    int attempts = 0;
};

Outage OutageAfter(const RunFigures& f, Clock::time_point fault) {
    Outage outage;
    Clock::time_point last{};
    for (const Clock::time_point at : f.refusals) {
        if (at < fault) {
            continue;
        }
        if (outage.attempts > 0 && at - last > std::chrono::seconds(1)) {
            break;
        }
        const double after = std::chrono::duration<double>(at - fault).count();
        if (outage.attempts++ == 0) {
            outage.from = after;
        }
        outage.to = after;
        last = at;
    }
    return outage;
}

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
    std::mutex refusalsMutex;
    std::vector<Clock::time_point> refusals;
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
                    {
                        std::lock_guard lock(refusalsMutex);
                        refusals.push_back(Clock::now());
                    }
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
    std::sort(refusals.begin(), refusals.end());
    figures.refusals = std::move(refusals);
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
    // One more game per instance, each sent to that instance directly once the failover is over.
    LoadShape playedShape = shape;
    playedShape.games += shape.instances;
    std::vector<test::PlayedGame> games = DistinctGames(playedShape);
    phase("games played");
    ASSERT_EQ(static_cast<int>(games.size()), playedShape.games) << "too few long self-played games";
    std::vector<std::string> bodies, afterwards;
    double moves = 0;
    for (size_t i = 0; i < games.size(); ++i) {
        const std::vector<uint8_t> body =
            test::SubmissionBody(games[i], test::KeyFor(static_cast<uint32_t>(i)));
        if (static_cast<int>(i) >= shape.games) {
            afterwards.emplace_back(body.begin(), body.end());
            continue;
        }
        bodies.emplace_back(body.begin(), body.end());
        moves += static_cast<double>(games[i].moves.size()) / static_cast<double>(shape.games);
    }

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
    // A primary whose every commit waits for its standby's disk, and instances that find
    // whichever of the two takes writes.
    test::PostgresServer primary;
    const std::unique_ptr<test::PostgresServer> standby =
        test::PostgresServer::StandbyOf(primary, "standby1");
    std::string error;
    ASSERT_TRUE(primary.RequireSynchronousStandby("standby1", error)) << error;
    const std::string url = test::PostgresServer::FailoverUrl({&primary, standby.get()});
    phase("PostgreSQL primary and standby started");
    const int n = shape.instances;
    // The front's limits and budgets per client are for players; this load is one address,
    // spread over every instance as a crowd of players would be.
    test::PublicFront front({"--instances", std::to_string(n), "--database", url,
                             "--rate", "100000", "--burst", "100000", "--connections", "10000",
                             "--balance", "round-robin", "--games-per-day", "1000000000"});
    ASSERT_EQ(front.listening, "listening on " + front.Http()) << "the front did not start";
    phase("front started");
    Instances instances;
    instances.Set(0, front.Http());
    const int total = static_cast<int>(bodies.size());
    Clock::time_point killed{}, promoted{};
    pid_t firstPid = -1;
    int answeredAtKill = 0;
    const RunFigures pg = Load(bodies, instances, shape.clients, outcomes, [&](const auto& answered) {
        auto waitFor = [&](int count) {
            const Clock::time_point until = Clock::now() + std::chrono::seconds(300);
            while (answered < count && Clock::now() < until) {
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
            }
        };
        waitFor(total / 4);
        // The front starts a killed instance again on its own port.
        firstPid = front.InstancePid(1);
        EXPECT_EQ(kill(firstPid, SIGKILL), 0);
        waitFor(total / 2);
        // The primary's machine is lost mid-burst; an operator (or a watchdog) promotes the
        // standby a moment later, and the old primary stays down.
        primary.Kill();
        killed = Clock::now();
        answeredAtKill = answered;
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        std::string promoteError;
        EXPECT_TRUE(standby->Promote(promoteError)) << promoteError;
        promoted = Clock::now();
    });

    phase("PostgreSQL run done");
    EXPECT_LT(answeredAtKill, total) << "the primary was killed after the burst, not in it";
    // The killed instance may have been starting again while no server took writes: the front
    // keeps trying, and reports it once it listens.
    for (int i = 0; i < 300 && front.InstancePid(1) == firstPid; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    // Every instance stores a game on the promoted server, through the connections it made
    // again on its own. One still waiting to reconnect answers 503, which a game sends again.
    for (int i = 1; i <= n; ++i) {
        httplib::Client client(front.InstanceUrl(i));
        client.set_read_timeout(30, 0);
        int status = 0;
        std::string body = "no answer";
        const auto giveUp = Clock::now() + std::chrono::seconds(30);
        do {
            const auto answer = client.Put("/addscore/2/1", afterwards[static_cast<size_t>(i - 1)],
                                           "application/octet-stream");
            status = answer ? answer->status : 0;
            body = answer ? answer->body : "no answer";
            if (status == 200) {
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
        } while (Clock::now() < giveUp && (status == 0 || status == 503));
        EXPECT_EQ(status, 200) << "instance " << i << ": " << body;
    }
    // nginx, the n instances and the one start of the instance killed: no instance was started
    // again for the failover.
    EXPECT_EQ(front.Children().size(), static_cast<size_t>(n + 2)) << front.Log();
    const auto store = PgStore::Open(standby->Url(), error, 1);
    ASSERT_TRUE(store) << error;
    int accepted = 0;
    for (size_t i = 0; i < outcomes.size(); ++i) {
        if (outcomes[i].shareId.empty()) {
            ADD_FAILURE() << "game " << i << " was never accepted";
            continue;
        }
        ++accepted;
        const std::optional<StoredScore> stored = store->FindByShareId(outcomes[i].shareId);
        ASSERT_TRUE(stored) << "game " << i << " answered 200 is not on the promoted server";
        EXPECT_EQ(std::string(stored->body.begin(), stored->body.end()), bodies[i]);
    }
    // One row per game: a game stored twice would show as more rows than games.
    EXPECT_EQ(store->CountScores(), static_cast<int64_t>(accepted + n));
    // What a stored game costs the database, with its indexes, for the capacity figures.
    const auto bytes = standby->Sql(
        "kolbrisk", "SELECT pg_total_relation_size('scores') / GREATEST(COUNT(*), 1) FROM scores");
    Print("1 instance on SQLite", sqlite, bodies.size(), moves);
    Print((std::to_string(n) + " instances on PostgreSQL with a synchronous standby behind the "
                               "front, 1 instance and the primary killed").c_str(),
          pg, bodies.size(), moves);
    const Outage outage = OutageAfter(pg, killed);
    std::cout << "failover: the standby promoted "
              << std::chrono::duration<double>(promoted - killed).count()
              << " s after the primary was killed; " << outage.attempts
              << " attempts refused from " << outage.from << " s to " << outage.to
              << " s after the kill (" << outage.to - outage.from << " s of 503s)\n";
    std::cout << "ratio " << pg.perSecond / sqlite.perSecond << "; "
              << (bytes ? *bytes : std::string("?\n")).substr(0, bytes ? bytes->size() - 1 : 1)
              << " bytes per stored game in PostgreSQL, indexes included\n";
}

}  // namespace
}  // namespace kolbrisk::services
