// Replaying a recorded game through the real components on the fast clock, and one group
// search on a full board.
#include <benchmark/benchmark.h>

#include <fstream>
#include <sstream>

#include "core/LineFinder.h"
#include "core/Random.h"
#include "engine/Node.h"
#include "engine/headless/Harness.h"
#include "rules/Grid.h"
#include "scenes/Replay.h"

using namespace kolbrisk;

namespace {

// Both benchmarks prepare their input before the timed loop, so neither reading the recording nor
// filling the board is measured. One hands the same parsed game to every replay; the other repeats
// its search over an unchanged board.
scenes::ReplayInput RecordedGame() {
    std::ifstream file(std::string(KOLBRISK_SOURCE_DIR) + "/bench/data/greedy-game-43.json");
    std::stringstream text;
    text << file.rdbuf();
    std::string error;
    return *scenes::ParseReplayInput(text.str(), error);
}

void BM_ReplayRecordedGame(benchmark::State& state) {
    const scenes::ReplayInput input = RecordedGame();
    for (auto _ : state) {
        scenes::ReplayOutcome outcome = scenes::Replay(input);
        benchmark::DoNotOptimize(outcome);
    }
    state.counters["moves"] = static_cast<double>(input.moves.size());
    // The product is the total of moves replayed, which kIsRate divides by the measured time: 100
    // moves over 50 iterations in 2 s give 2500.
    state.counters["moves/s"] = benchmark::Counter(
        static_cast<double>(input.moves.size() * state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ReplayRecordedGame)->Unit(benchmark::kMillisecond);

void BM_FindGroupsOnFullBoard(benchmark::State& state) {
    core::Random random;
    random.SetSeed(7);
    // Row by row, x 5 and y 6 land at index 41, so the last 12 cells stay 0, beyond the height
    // passed to Find.
    std::vector<int> numbers(6 * 9, 0);
    for (int y = 0; y < 7; ++y) {
        for (int x = 0; x < 6; ++x) {
            numbers[static_cast<size_t>(x + y * 6)] = random.Range(1, 4);
        }
    }
    core::LineFinder finder;
    size_t groups = 0;
    for (auto _ : state) {
        groups = finder.Find(numbers, 6, 7).size();
        benchmark::DoNotOptimize(groups);
    }
    state.counters["groups"] = static_cast<double>(groups);
}
BENCHMARK(BM_FindGroupsOnFullBoard)->Unit(benchmark::kMicrosecond);

}  // namespace
