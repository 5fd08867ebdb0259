// Self-play turns per second: whole games played by the solver through the game scene on the
// fast clock, search and frames together, as kolbrisk-selfplay plays them.
#include <benchmark/benchmark.h>

#include "scenes/SelfPlay.h"

namespace kolbrisk::scenes {
namespace {

void BM_SelfPlayTurns(benchmark::State& state) {
    const int strategy = static_cast<int>(state.range(0));
    int64_t turns = 0;
    for (auto _ : state) {
        const SelfPlayReport report = SelfPlay({.strategy = strategy, .games = 3, .seed = 1});
        turns += report.turns;
        benchmark::DoNotOptimize(report.turns);
    }
    state.counters["turns/s"] =
        benchmark::Counter(static_cast<double>(turns), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_SelfPlayTurns)->Arg(5)->Arg(7)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kolbrisk::scenes
