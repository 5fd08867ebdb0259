// A game's rank at a million stored scores, in each store: the rank index catches up with the
// store (a round trip that finds nothing new) and counts the three periods, as every answer
// does. The rows are written by the database itself, so filling a million takes seconds.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <chrono>
#include <memory>
#include <stdexcept>
#include <string>

#include "services/GlobalRankAnswer.h"
#include "services/PgStore.h"
#include "services/RankIndex.h"
#include "services/SqliteStore.h"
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

void RankAtAMillion(benchmark::State& state, Filled (*fill)()) {
    Filled f = fill();
    services::RankIndex ranks(std::vector<int32_t>(services::GlobalRankAnswer::SCORE_RANGES.begin(),
                                                   services::GlobalRankAnswer::SCORE_RANGES.end()));
    const auto start = std::chrono::steady_clock::now();
    if (!ranks.CatchUp(*f.store) || ranks.Size() != ROWS) {
        state.SkipWithError("the index did not read every row");
        return;
    }
    state.counters["first catch-up s"] =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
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
