// The global rank at 1 and 10 million stored scores over the last 28 days: the whole answer of
// an accepted game (three periods, their distributions) and the share page's one period, read
// from the rank index; the index's memory is reported beside it.
#include <benchmark/benchmark.h>

#include <sqlite3.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <limits>
#include <map>
#include <memory>
#include <random>

#include "services/ranks/GlobalRankAnswer.h"
#include "services/ranks/RankIndex.h"
#include "services/store/SqliteStore.h"

using namespace kolbrisk;

namespace {

constexpr int64_t NOW = 1'800'000'000;

long ResidentBytes() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return resident * sysconf(_SC_PAGESIZE);
}

struct Filled {
    std::unique_ptr<services::RankIndex> index;
    long bytes = 0;
};

// Rows in id order, which is time order, spread evenly over 28 days; scores mostly in the low
// thousands with a long tail, as games end.
const Filled& IndexOf(int64_t rows) {
    static std::map<int64_t, Filled> made;
    Filled& filled = made[rows];
    if (filled.index) {
        return filled;
    }
    const long before = ResidentBytes();
    filled.index = std::make_unique<services::RankIndex>(std::vector<int32_t>(
        services::GlobalRankAnswer::SCORE_RANGES.begin(),
        services::GlobalRankAnswer::SCORE_RANGES.end()));
    std::mt19937 random(42);
    std::lognormal_distribution<double> score(7.5, 1.0);
    const int64_t span = 28 * services::GlobalRankAnswer::DAY;
    std::vector<services::RankRow> batch;
    for (int64_t id = 1; id <= rows; ++id) {
        const int64_t at = NOW - span + span * id / rows;
        batch.push_back({id, at, static_cast<int32_t>(score(random)),
                         4 + static_cast<int32_t>(random() % 8)});
        if (batch.size() == 100000 || id == rows) {
            filled.index->Add(batch);
            batch.clear();
        }
    }
    filled.bytes = ResidentBytes() - before;
    return filled;
}

void BM_GlobalRankAnswer(benchmark::State& state) {
    const Filled& filled = IndexOf(state.range(0));
    int32_t score = 1500;
    for (auto _ : state) {
        benchmark::DoNotOptimize(
            services::GlobalRankAnswer::Build(*filled.index, score, "share", NOW));
        score = score * 7 % 20011;  // a different score each time, so no answer is the last one
    }
    state.counters["rows"] = static_cast<double>(filled.index->Size());
    state.counters["indexMB"] = static_cast<double>(filled.bytes) / (1 << 20);
}
BENCHMARK(BM_GlobalRankAnswer)->Arg(1'000'000)->Arg(10'000'000)->Unit(benchmark::kMicrosecond);

void BM_SharePageRank(benchmark::State& state) {
    const Filled& filled = IndexOf(state.range(0));
    int64_t at = NOW;
    for (auto _ : state) {
        benchmark::DoNotOptimize(
            filled.index->Summarize(at - services::GlobalRankAnswer::DAY, at, 1500));
        at -= 997;  // a game played at another moment each time
        at = at < NOW - 20 * services::GlobalRankAnswer::DAY ? NOW : at;
    }
}
BENCHMARK(BM_SharePageRank)->Arg(1'000'000)->Arg(10'000'000)->Unit(benchmark::kMicrosecond);

// What an instance starting on a database of a million scores pays before its first answer.
void BM_RankIndexStartOnSqlite(benchmark::State& state) {
    char pattern[] = "/tmp/kolbrisk-bench-XXXXXX";
    const std::filesystem::path folder = mkdtemp(pattern);
    const std::filesystem::path file = folder / "s.sqlite";
    std::string error;
    auto store = services::SqliteStore::Open(file, error);
    {
        // Filled in one transaction beside the store: a synced commit per row would take hours.
        sqlite3* db = nullptr;
        sqlite3_open(file.string().c_str(), &db);
        sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
        sqlite3_stmt* insert = nullptr;
        sqlite3_prepare_v2(db,
                           "INSERT INTO scores (share_id, created_at, score, max_number, seed, "
                           "game_number, moves, digest, body) VALUES (?, ?, ?, 7, 1, 1, 1, ?, x'00')",
                           -1, &insert, nullptr);
        for (int64_t i = 0; i < state.range(0); ++i) {
            const std::string id = std::to_string(i);
            sqlite3_bind_text(insert, 1, id.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_int64(insert, 2, NOW - i % (28 * 86400));
            sqlite3_bind_int64(insert, 3, (i * 7919) % 20000);
            sqlite3_bind_blob(insert, 4, &i, sizeof i, SQLITE_TRANSIENT);
            sqlite3_step(insert);
            sqlite3_reset(insert);
        }
        sqlite3_finalize(insert);
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_close(db);
    }
    for (auto _ : state) {
        services::RankIndex index({0, 1000});
        if (!index.CatchUp(*store) || index.Size() != state.range(0)) {
            state.SkipWithError("the index did not read every row");
            break;
        }
    }
    store.reset();
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_RankIndexStartOnSqlite)->Arg(1'000'000)->Unit(benchmark::kMillisecond)->Iterations(2);

// An answer at a peak of 3 000 games a second: every period's ends fall in minutes of 180 000
// rows (three minutes around now and around a day, a week and 28 days before). The argument is
// the most rows a minute keeps row by row: the largest number is every minute row by row.
void BM_GlobalRankAnswerAtPeak(benchmark::State& state) {
    services::RankIndex index(std::vector<int32_t>(services::GlobalRankAnswer::SCORE_RANGES.begin(),
                                                   services::GlobalRankAnswer::SCORE_RANGES.end()),
                              1024, static_cast<size_t>(state.range(0)));
    std::mt19937 random(42);
    std::lognormal_distribution<double> score(7.5, 1.0);
    int64_t id = 0;
    for (const int64_t days : {28, 7, 1, 0}) {
        std::vector<services::RankRow> batch;
        const int64_t middle = NOW - days * services::GlobalRankAnswer::DAY - (days ? 0 : 90);
        for (int64_t at = middle - 90; at < middle + 90; ++at) {
            for (int i = 0; i < 3000; ++i) {
                batch.push_back({++id, at, static_cast<int32_t>(score(random)),
                                 4 + static_cast<int32_t>(random() % 8)});
            }
        }
        index.Add(batch);
    }
    int32_t s = 1500;
    int64_t now = NOW - 60;
    for (auto _ : state) {
        benchmark::DoNotOptimize(services::GlobalRankAnswer::Build(index, s, "share", now));
        s = s * 7 % 20011;
        now = now == NOW ? NOW - 60 : now + 1;  // each end at another second of its minute
    }
    state.counters["rows"] = static_cast<double>(index.Size());
}
BENCHMARK(BM_GlobalRankAnswerAtPeak)
    ->Arg(std::numeric_limits<int32_t>::max())
    ->Arg(2048)
    ->Unit(benchmark::kMicrosecond);

// What a catching-up instance pays per batch of new rows landing in the current buckets: the
// rows spread over the last day, or 200 000 of them in the current minute as at a peak.
void BM_RankIndexAddOneRow(benchmark::State& state) {
    Filled filled;
    filled.index = std::make_unique<services::RankIndex>(std::vector<int32_t>{0, 1000});
    const int64_t rows = state.range(0), span = state.range(1);
    std::vector<services::RankRow> batch;
    for (int64_t id = 1; id <= rows; ++id) {
        batch.push_back({id, NOW - span - 1 + span * id / rows, static_cast<int32_t>(id % 5000), 5});
    }
    filled.index->Add(batch);
    int64_t id = rows;
    for (auto _ : state) {
        const services::RankRow row{++id, NOW - 1, static_cast<int32_t>(id % 5000), 5};
        filled.index->Add(std::span<const services::RankRow>(&row, 1));
    }
}
BENCHMARK(BM_RankIndexAddOneRow)
    ->Args({1'000'000, 86400})
    ->Args({200'000, 59})
    ->Unit(benchmark::kMicrosecond);

}  // namespace
