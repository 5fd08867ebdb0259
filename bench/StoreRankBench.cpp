// The stores at scale: a game's rank at a million stored scores in each store (the rank index
// catches up with the store, a round trip that finds nothing new, and counts the three periods,
// as every answer does; the rows are written by the database itself, so filling a million takes
// seconds), and how many games each store takes a second with every commit synced, a commit
// per game against games committed in batches.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <unistd.h>

#include <chrono>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "services/ranks/GlobalRankAnswer.h"
#include "services/store/PgStore.h"
#include "services/ranks/RankIndex.h"
#include "services/store/SqliteStore.h"
#include "support/PostgresServer.h"
#include "support/TempFolder.h"

using namespace kolbrisk;

namespace {

constexpr int64_t ROWS = 1'000'000;
constexpr int64_t NOW = 1'800'000'000;

// Scores spread over the last 28 days, 0 to 20 000, highest numbers 3 to 14.
std::string FillSql(bool postgres) {
    const std::string n = std::to_string(ROWS), now = std::to_string(NOW);
    if (postgres) {
        return "INSERT INTO scores (share_id, created_at, score, max_number, seed, game_number, "
               "moves, digest, body) SELECT 's' || i, " + now + " - (i * 7919) % 2419200, "
               "(i * 104729) % 20000, 3 + i % 12, i, 1, 100, "
               "decode(md5(i::text) || md5((i + 1)::text), 'hex'), '\\x00' "
               "FROM generate_series(1::bigint, " + n + ") AS i";
    }
    return "WITH RECURSIVE k(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM k WHERE i < " + n +
           ") INSERT INTO scores (share_id, created_at, score, max_number, seed, game_number, "
           "moves, digest, body) SELECT 's' || i, " + now + " - (i * 7919) % 2419200, "
           "(i * 104729) % 20000, 3 + i % 12, i, 1, 100, randomblob(32), x'00' FROM k";
}

struct Filled {
    std::unique_ptr<test::TempFolder> folder;
    std::unique_ptr<test::PostgresServer> server;
    std::unique_ptr<services::ServiceStore> store;
};

Filled FillSqlite() {
    Filled f;
    f.folder = std::make_unique<test::TempFolder>();
    const auto file = f.folder->Path() / "rank.sqlite";
    std::string error;
    if (!services::SqliteStore::Open(file, error)) {
        throw std::runtime_error(error);
    }
    sqlite3* db = nullptr;
    sqlite3_open(file.string().c_str(), &db);
    const bool filled = sqlite3_exec(db, FillSql(false).c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_close(db);
    if (!filled) {
        throw std::runtime_error("could not fill the SQLite store");
    }
    f.store = services::SqliteStore::Open(file, error);
    return f;
}

Filled FillPostgres() {
    Filled f;
    f.server = std::make_unique<test::PostgresServer>();
    std::string error;
    f.store = services::PgStore::Open(f.server->Url(), error);
    if (!f.store || !f.server->Sql("kolbrisk", FillSql(true))) {
        throw std::runtime_error("could not fill the PostgreSQL store: " + error);
    }
    return f;
}

// Resident memory of this process, in bytes.
double ResidentBytes() {
    std::ifstream statm("/proc/self/statm");
    double pages = 0, resident = 0;
    statm >> pages >> resident;
    return resident * static_cast<double>(sysconf(_SC_PAGESIZE));
}

void RankAtAMillion(benchmark::State& state, Filled (*fill)()) {
    Filled f = fill();
    const double before = ResidentBytes();
    services::RankIndex ranks(std::vector<int32_t>(services::GlobalRankAnswer::SCORE_RANGES.begin(),
                                                   services::GlobalRankAnswer::SCORE_RANGES.end()));
    const auto start = std::chrono::steady_clock::now();
    if (!ranks.CatchUp(*f.store) || ranks.Size() != ROWS) {
        state.SkipWithError("the index did not read every row");
        return;
    }
    state.counters["first catch-up s"] =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    state.counters["index bytes per score"] = (ResidentBytes() - before) / ROWS;
    int32_t score = 0;
    for (auto _ : state) {
        if (!ranks.CatchUp(*f.store)) {
            state.SkipWithError("catch-up failed");
            break;
        }
        benchmark::DoNotOptimize(services::GlobalRankAnswer::Build(ranks, score, "x", NOW));
        score = (score + 7777) % 20000;
    }
}

void BM_RankAtAMillionSqlite(benchmark::State& state) {
    RankAtAMillion(state, FillSqlite);
}
BENCHMARK(BM_RankAtAMillionSqlite)->Unit(benchmark::kMicrosecond);

void BM_RankAtAMillionPostgres(benchmark::State& state) {
    RankAtAMillion(state, FillPostgres);
}
BENCHMARK(BM_RankAtAMillionPostgres)->Unit(benchmark::kMicrosecond);

}  // namespace

namespace {

// Games stored per second by 64 writers at once, each commit synced (SQLite synchronous=FULL,
// PostgreSQL fsync and synchronous_commit on): the store's side of the submission rate. The
// argument is the most games a commit may hold; 1 is a commit per game.
void StoresGames(benchmark::State& state, services::ServiceStore& store) {
    constexpr int WRITERS = 64, EACH = 100;
    int64_t round = 0;
    for (auto _ : state) {
        std::vector<std::thread> writers;
        for (int w = 0; w < WRITERS; ++w) {
            writers.emplace_back([&, w] {
                services::StoredScore s;
                s.body.assign(29 + 4 * 200, 7);  // a 200-move submission's size
                for (int i = 0; i < EACH; ++i) {
                    const int64_t n = (round * WRITERS + w) * EACH + i;
                    s.shareId = std::to_string(n);  // letters and digits, as share ids are
                    s.digest.assign(32, 0);
                    for (int b = 0; b < 8; ++b) {
                        s.digest[static_cast<size_t>(b)] = static_cast<uint8_t>(n >> (8 * b));
                    }
                    s.createdAt = NOW;
                    s.score = static_cast<int32_t>(n % 20000);
                    if (!store.AddScore(s)) {
                        state.SkipWithError("a game was not stored");
                    }
                }
            });
        }
        for (std::thread& t : writers) {
            t.join();
        }
        ++round;
    }
    state.counters["games/s"] = benchmark::Counter(
        static_cast<double>(state.iterations() * WRITERS * EACH), benchmark::Counter::kIsRate);
}

// The store's own batches, of at most the benchmark's argument.
services::GroupCommitOptions BatchesOf(const benchmark::State& state,
                                       services::GroupCommitOptions options = {}) {
    options.maxBatch = static_cast<size_t>(state.range(0));
    return options;
}

void BM_PostgresStoresGames(benchmark::State& state) {
    test::PostgresServer server;
    std::string error;
    auto store = services::PgStore::Open(server.Url(), error, 16,
                                        BatchesOf(state, services::PgStore::Batches()));
    if (!store) {
        state.SkipWithError(error.c_str());
        return;
    }
    StoresGames(state, *store);
}
BENCHMARK(BM_PostgresStoresGames)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2)
    ->UseRealTime()
    ->Arg(1)
    ->Arg(128);

void BM_SqliteStoresGames(benchmark::State& state) {
    test::TempFolder folder;
    std::string error;
    auto store = services::SqliteStore::Open(folder.Path() / "store.sqlite", error, BatchesOf(state));
    if (!store) {
        state.SkipWithError(error.c_str());
        return;
    }
    StoresGames(state, *store);
}
BENCHMARK(BM_SqliteStoresGames)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2)
    ->UseRealTime()
    ->Arg(1)
    ->Arg(128);

}  // namespace
