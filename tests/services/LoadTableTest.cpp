// The services side by side, as players meet them: the same distinct self-played games sent
// through the public front, with the front's own per-address limits, from loopback client
// addresses spread so that none of them passes its rate, to 1 instance on SQLite and to several
// instances on one PostgreSQL, every store durable on the machine's disk. Each run prints games a
// second, p50 and p99, and the processor time each part spent per game; every game answered 200
// must be stored once. The short form runs in make test; `make load` runs the full one
// (KOLBRISK_LOAD_TABLE_GAMES games, KOLBRISK_LOAD_TABLE_CLIENTS clients).
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <httplib.h>
#include <netinet/in.h>
#include <nlohmann/json.hpp>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <set>
#include <sstream>
#include <thread>

#include "LoadGames.h"
#include "PublicFront.h"
#include "services/store/PgStore.h"
#include "services/store/SqliteStore.h"
#include "support/PostgresServer.h"

namespace kolbrisk::services {
namespace {

using Clock = std::chrono::steady_clock;
using test::Setting;

// Processor seconds (user and system) spent so far by `root` and every process below it.
double TreeSeconds(pid_t root) {
    std::map<pid_t, pid_t> parents;
    std::map<pid_t, double> seconds;
    const double tick = static_cast<double>(sysconf(_SC_CLK_TCK));
    for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
        const std::string name = entry.path().filename().string();
        if (name.find_first_not_of("0123456789") != std::string::npos) {
            continue;
        }
        std::ifstream in(entry.path() / "stat");
        std::string line;
        std::getline(in, line);
        // The command's name may hold spaces; the fields after it are plain numbers.
        const size_t close = line.rfind(')');
        if (close == std::string::npos) {
            continue;
        }
        std::istringstream fields(line.substr(close + 2));
        std::string state;
        pid_t parent = 0;
        std::string skip;
        double user = 0, system = 0;
        fields >> state >> parent;
        for (int i = 0; i < 9; ++i) {
            fields >> skip;
        }
        fields >> user >> system;
        const pid_t pid = std::stoi(name);
        parents[pid] = parent;
        seconds[pid] = (user + system) / tick;
    }
    double total = 0;
    for (const auto& [pid, s] : seconds) {
        for (pid_t p = pid; p > 1; p = parents.count(p) ? parents[p] : 0) {
            if (p == root) {
                total += s;
                break;
            }
        }
    }
    return total;
}

struct RunFigures {
    double perSecond = 0;
    double p50 = 0, p99 = 0;
    int refused = 0;  // 429 and 503 answers, each sent again
    int accepted = 0;
    std::vector<std::string> shareIds;  // of each game's 200 answer
};

// The address of client address number `n`, inside 127.0.0.0/8 and clear of 127.0.0.1.
std::string ClientAddress(int n) {
    return "127.1." + std::to_string(n / 250) + "." + std::to_string(1 + n % 250);
}

// Every body sent until it is answered 200, by `clients` threads each speaking for
// `addressesEach` addresses in turn, so that no address sends more than `perAddress` a second.
RunFigures Load(const std::string& url, const std::vector<std::string>& bodies, int clients,
                int addressesEach, double perAddress) {
    RunFigures figures;
    figures.shareIds.assign(bodies.size(), "");
    std::vector<double> latencies(bodies.size(), 0);
    std::atomic<int> next{0}, refused{0};
    const Clock::time_point start = Clock::now();
    const Clock::time_point deadline =
        start + std::chrono::seconds(Setting("KOLBRISK_LOAD_SECONDS", 600));
    const auto gap = std::chrono::duration_cast<Clock::duration>(
        std::chrono::duration<double>(1.0 / perAddress));
    std::vector<std::thread> threads;
    for (int c = 0; c < clients; ++c) {
        threads.emplace_back([&, c] {
            std::vector<Clock::time_point> lastSent(static_cast<size_t>(addressesEach));
            int turn = 0;
            const auto send = [&](const std::string& body, std::string& shareId) {
                const size_t a = static_cast<size_t>(turn++ % addressesEach);
                std::this_thread::sleep_until(lastSent[a] + gap);
                lastSent[a] = Clock::now();
                const std::string address = ClientAddress(c * addressesEach + static_cast<int>(a));
                httplib::Client client(url);
                client.set_socket_options([address](int socket) {
                    sockaddr_in local{};
                    local.sin_family = AF_INET;
                    inet_pton(AF_INET, address.c_str(), &local.sin_addr);
                    bind(socket, reinterpret_cast<const sockaddr*>(&local), sizeof(local));
                });
                client.set_connection_timeout(2, 0);
                client.set_read_timeout(30, 0);
                const auto answer = client.Put("/addscore/2/1", body, "application/octet-stream");
                if (answer && answer->status == 200) {
                    const auto rank = nlohmann::json::parse(answer->body, nullptr, false);
                    shareId = rank.is_discarded() ? "" : rank.value("shareId", "");
                    return true;
                }
                return false;
            };
            for (int i; (i = next++) < static_cast<int>(bodies.size());) {
                const size_t k = static_cast<size_t>(i);
                // Bounded: a game still refused after these attempts stays unaccepted.
                for (int attempt = 0; attempt < 600 && Clock::now() < deadline; ++attempt) {
                    const Clock::time_point sent = Clock::now();
                    if (send(bodies[k], figures.shareIds[k])) {
                        latencies[k] = std::chrono::duration<double>(Clock::now() - sent).count();
                        break;
                    }
                    ++refused;
                    std::this_thread::sleep_for(std::chrono::milliseconds(50));
                }
            }
        });
    }
    for (std::thread& t : threads) {
        t.join();
    }
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    std::vector<double> answered;
    for (size_t k = 0; k < bodies.size(); ++k) {
        if (!figures.shareIds[k].empty()) {
            answered.push_back(latencies[k]);
        }
    }
    std::sort(answered.begin(), answered.end());
    figures.accepted = static_cast<int>(answered.size());
    figures.perSecond = static_cast<double>(answered.size()) / seconds;
    figures.refused = refused;
    if (!answered.empty()) {
        figures.p50 = answered[answered.size() / 2];
        figures.p99 = answered[std::min(answered.size() - 1, answered.size() * 99 / 100)];
    }
    return figures;
}

struct Row {
    std::string what;
    RunFigures figures;
    double instanceCpu = 0, storeCpu = 0, frontCpu = 0;  // seconds over the run
};

// One configuration: the front over `instances` instances (on SQLite when `database` is none),
// its processor time measured from the first request to the last answer.
Row RunThroughFront(const std::string& what, int instances, test::PostgresServer* database,
        const std::vector<std::string>& bodies) {
    std::vector<std::string> flags = {"--instances", std::to_string(instances)};
    if (database) {
        flags.insert(flags.end(), {"--database", database->Url()});
    }
    test::PublicFront front(flags);
    EXPECT_EQ(front.listening, "listening on " + front.Http()) << "the front did not start";
    std::vector<pid_t> instancePids;
    for (int i = 1; i <= instances; ++i) {
        instancePids.push_back(front.InstancePid(i));
    }
    const pid_t nginx = front.Children().back();  // reported after the instances
    const auto cpu = [&](Row& row, double sign) {
        row.frontCpu += sign * TreeSeconds(nginx);
        for (pid_t pid : instancePids) {
            row.instanceCpu += sign * TreeSeconds(pid);
        }
        if (database) {
            row.storeCpu += sign * TreeSeconds(database->PostmasterPid());
        }
    };
    Row row{what, {}};
    cpu(row, -1);
    const int clients = Setting("KOLBRISK_LOAD_TABLE_CLIENTS", 32);
    // 15 a second per address against the front's 20, so that a client stays within it.
    row.figures = Load(front.Http(), bodies, clients, 16, 15.0);
    cpu(row, +1);

    // Every game answered 200 is stored, once.
    std::string error;
    std::unique_ptr<ServiceStore> store;
    if (database) {
        store = PgStore::Open(database->Url(), error, 1);
    } else {
        store = SqliteStore::Open(front.folder.Path() / "data" / "kolbrisk-services.sqlite", error);
    }
    EXPECT_TRUE(store) << error;
    if (store) {
        EXPECT_EQ(store->CountScores(), static_cast<int64_t>(bodies.size())) << what;
        std::set<std::string> distinct(row.figures.shareIds.begin(), row.figures.shareIds.end());
        EXPECT_EQ(distinct.size(), bodies.size()) << what << ": a game unanswered or answered twice";
    }
    return row;
}

void Print(const Row& row, double moves, size_t games) {
    const RunFigures& f = row.figures;
    const double total = row.instanceCpu + row.storeCpu + row.frontCpu;
    std::cout << row.what << ": " << f.accepted << " of " << games << " games (" << moves
              << " moves on average), " << f.perSecond << " a second, p50 " << 1000 * f.p50
              << " ms, p99 " << 1000 * f.p99 << " ms, " << f.refused
              << " answers of 429 or 503 sent again; processor ms per game: instances "
              << 1000 * row.instanceCpu / games << ", store " << 1000 * row.storeCpu / games
              << ", front " << 1000 * row.frontCpu / games << "; games a second per core used "
              << f.perSecond / (total / (static_cast<double>(games) / f.perSecond)) << "\n";
}

TEST(LoadTableTest, OneSqliteAndManyPostgresInstancesThroughTheFrontStoreEveryGameOnce) {
    test::LoadShape shape;
    shape.games = Setting("KOLBRISK_LOAD_TABLE_GAMES", 300);
    const std::vector<test::PlayedGame> games = test::DistinctGames(shape);
    ASSERT_EQ(static_cast<int>(games.size()), shape.games) << "too few long self-played games";
    double moves = 0;
    const std::vector<std::string> bodies = test::Bodies(games, moves);

    std::vector<Row> rows;
    rows.push_back(RunThroughFront("1 instance on SQLite", 1, nullptr, bodies));
    // KOLBRISK_LOAD_TABLE_INSTANCES: the PostgreSQL runs' instance counts, e.g. "4,8".
    const char* counts = std::getenv("KOLBRISK_LOAD_TABLE_INSTANCES");
    std::istringstream list(counts ? counts : "2");
    for (std::string n; std::getline(list, n, ',');) {
        test::PostgresServer database;
        rows.push_back(RunThroughFront(n + " instances on PostgreSQL", std::stoi(n), &database, bodies));
    }
    for (const Row& row : rows) {
        Print(row, moves, bodies.size());
    }
    for (size_t i = 1; i < rows.size(); ++i) {
        std::cout << rows[i].what << " against " << rows[0].what << ": "
                  << rows[i].figures.perSecond / rows[0].figures.perSecond << " times the games\n";
    }
}

}  // namespace
}  // namespace kolbrisk::services
