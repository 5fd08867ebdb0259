// The global rank at 1 and 10 million stored scores over the last 28 days: the whole answer of
// an accepted game (three periods, their distributions) and the share page's one period, read
// from the rank index; the index's memory is reported beside it.
#include <benchmark/benchmark.h>

#include <fstream>
#include <map>
#include <memory>
#include <random>
#include <unistd.h>

#include "services/GlobalRankAnswer.h"
#include "services/RankIndex.h"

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

// What a catching-up instance pays per batch of new rows landing in the current buckets.
void BM_RankIndexAddOneRow(benchmark::State& state) {
    Filled filled;
    filled.index = std::make_unique<services::RankIndex>(std::vector<int32_t>{0, 1000});
    const int64_t rows = state.range(0);
    std::vector<services::RankRow> batch;
    for (int64_t id = 1; id <= rows; ++id) {
        batch.push_back({id, NOW - 86400 + 86400 * id / rows, static_cast<int32_t>(id % 5000), 5});
    }
    filled.index->Add(batch);
    int64_t id = rows;
    for (auto _ : state) {
        const services::RankRow row{++id, NOW, static_cast<int32_t>(id % 5000), 5};
        filled.index->Add(std::span<const services::RankRow>(&row, 1));
    }
}
BENCHMARK(BM_RankIndexAddOneRow)->Arg(1'000'000)->Unit(benchmark::kMicrosecond);

}  // namespace
