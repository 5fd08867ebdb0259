// The daily table on a busy day: what adding one more of the day's games costs when the day
// already holds 100 000, and the position of a game among them. The argument is how many of the
// newest scores wait unsorted; 0 is every game put in its place at once.
#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "services/daily/DailyTable.h"

using namespace kolbrisk;

namespace {

std::vector<uint8_t> Secret() {
    const std::string text = "benchmark secret";
    return {text.begin(), text.end()};
}

struct BusyDay {
    int64_t now = *services::DailySeed::DayStart("20270105") + 3600;
    int32_t seed = *services::DailySeed(Secret()).ForDay("20270105");
    services::DailyTable table;
    int64_t id = 0;
    std::mt19937 random{7};

    explicit BusyDay(size_t tailLimit)
        : table(services::DailySeed(Secret()), [this] { return now; }, tailLimit) {
        std::vector<services::RankRow> rows;
        for (int i = 0; i < 100'000; ++i) {
            rows.push_back({++id, now, static_cast<int32_t>(random() % 200000), 9, seed});
        }
        table.Add(rows);
    }
};

void BM_DailyTableAddGame(benchmark::State& state) {
    BusyDay day(static_cast<size_t>(state.range(0)));
    for (auto _ : state) {
        const services::RankRow row{++day.id, day.now, static_cast<int32_t>(day.random() % 200000),
                                    9, day.seed};
        day.table.Add(std::span<const services::RankRow>(&row, 1));
    }
}
BENCHMARK(BM_DailyTableAddGame)->Arg(0)->Arg(1024)->Unit(benchmark::kMicrosecond);

void BM_DailyTableStanding(benchmark::State& state) {
    BusyDay day(static_cast<size_t>(state.range(0)));
    for (auto _ : state) {
        benchmark::DoNotOptimize(
            day.table.Standing(day.seed, static_cast<int32_t>(day.random() % 200000)));
    }
}
BENCHMARK(BM_DailyTableStanding)->Arg(0)->Arg(1024)->Unit(benchmark::kMicrosecond);

}  // namespace
