// Replaying a recorded game through the real components on the fast clock, and one group
// search on a full board.
#include <benchmark/benchmark.h>

#include <fstream>
#include <sstream>

#include "engine/Node.h"
#include "engine/headless/Harness.h"
#include "rules/GameRandom.h"
#include "rules/Grid.h"
#include "rules/MatchFinder.h"
#include "scenes/Replay.h"

using namespace kolbrisk;

namespace {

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
    state.counters["moves/s"] = benchmark::Counter(
        static_cast<double>(input.moves.size() * state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ReplayRecordedGame)->Unit(benchmark::kMillisecond);

void BM_FindGroupsOnFullBoard(benchmark::State& state) {
    engine::Harness h;
    engine::Scene& scene = h.world.CreateScene("Bench");
    auto& grid = scene.CreateRoot("Grid").AddComponent<rules::Grid>();
    rules::GameRandom::SetSeed(7);
    for (int y = 0; y < 7; ++y) {
        for (int x = 0; x < 6; ++x) {
            grid.CreateTile(rules::GameRandom::RandomRange(1, 4), {float(x), float(y)}, false);
        }
    }
    rules::MatchFinder finder;
    const rules::TileArray snapshot = grid.GetTileArray();
    size_t groups = 0;
    for (auto _ : state) {
        groups = finder.Find(snapshot).size();
        benchmark::DoNotOptimize(groups);
    }
    state.counters["groups"] = static_cast<double>(groups);
}
BENCHMARK(BM_FindGroupsOnFullBoard)->Unit(benchmark::kMicrosecond);

}  // namespace
