// The wait a player has between moves: from the drop that plays a move to the frame in which the
// board takes the next one, over the same recorded turns at normal speed and with "Fast
// animations", on the game's own clock of 60 frames a second. The counters are game seconds per
// turn (median, 90th percentile, longest); the benchmark's own time is only what the machine
// spends playing them.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <vector>

#include "verify/TurnRecord.h"
#include "engine/World.h"
#include "game/GameController.h"
#include "rules/Grid.h"
#include "rules/MoveController.h"
#include "scenes/HeadlessGame.h"
#include "shell/PrefsManager.h"

using namespace kolbrisk;

namespace {

// Games of the turn record, spread over it: some 300 turns with merges, combos, advances and
// barriers among them.
constexpr size_t GAMES = 12;

std::vector<verify::RecordedGame> RecordedGames() {
    std::ifstream file(std::string(KOLBRISK_SOURCE_DIR) + "/tests/data/turn-record.bin",
                       std::ios::binary);
    std::stringstream bytes;
    bytes << file.rdbuf();
    const std::optional<std::vector<verify::RecordedGame>> all = verify::ReadTurnRecord(bytes.str());
    std::vector<verify::RecordedGame> games;
    for (size_t i = 0; all && i < GAMES; ++i) {
        games.push_back((*all)[i * all->size() / GAMES]);
    }
    return games;
}

// Every turn's wait of `game` played through the screen.
void TurnWaits(const verify::RecordedGame& recorded, bool fast, std::vector<double>& waits) {
    scenes::HeadlessGame game;
    shell::PrefsManager(game.harness().prefs).SetFastAnimations(fast);
    game.harness().frameDuration = 1.0 / 60;
    game.NewGame(recorded.seed);
    const engine::World& world = game.harness().world;
    scenes::GameScene& scene = game.scene();
    for (const auto& [i1, i2] : recorded.moves) {
        if (game.IsGameOver() || scene.gameController->Core().WhyIllegal(i1, i2)) {
            break;
        }
        const double dropped = world.time().time;
        scene.moveController->Swap(scene.grid->GetTileAtCell(i1), scene.grid->GetTileAtCell(i2));
        // Not to the turn's very end: what the player waits for is the board taking a move.
        game.harness().StepUntil([&] { return game.WaitingForMove() || game.IsGameOver(); },
                                 100000);
        if (!game.IsGameOver()) {
            waits.push_back(world.time().time - dropped);
        }
    }
}

double Quantile(std::vector<double> values, double q) {
    if (values.empty()) {
        return 0;
    }
    std::sort(values.begin(), values.end());
    return values[static_cast<size_t>(q * static_cast<double>(values.size() - 1) + 0.5)];
}

void BM_TurnWait(benchmark::State& state) {
    const bool fast = state.range(0) != 0;
    const std::vector<verify::RecordedGame> games = RecordedGames();
    std::vector<double> waits;
    for (auto _ : state) {
        waits.clear();
        for (const verify::RecordedGame& game : games) {
            TurnWaits(game, fast, waits);
        }
        benchmark::DoNotOptimize(waits.data());
    }
    state.counters["turns"] = static_cast<double>(waits.size());
    state.counters["median_s"] = Quantile(waits, 0.5);
    state.counters["p90_s"] = Quantile(waits, 0.9);
    state.counters["max_s"] = Quantile(waits, 1.0);
}
BENCHMARK(BM_TurnWait)
    ->ArgName("fast")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

}  // namespace
