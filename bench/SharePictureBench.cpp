// The share picture of a finished game: what one drawing not yet kept costs the services (the
// replay on the core, the board and its numbers through FreeType, the PNG), the figure behind
// the drawings each client is allowed a minute.
#include <benchmark/benchmark.h>

#include "core/GameCore.h"
#include "scenes/SelfPlay.h"
#include "services/site/BoardPicture.h"

using namespace kolbrisk;

namespace {

scenes::SelfPlayedGame FinishedGame() {
    scenes::SelfPlayOptions options;
    options.strategy = 5;
    options.seed = 3;
    return scenes::SelfPlay(options).games.front();
}

void BM_ReplayAndDrawSharePicture(benchmark::State& state) {
    const scenes::SelfPlayedGame game = FinishedGame();
    const services::BoardPicture picture;
    if (!picture.HasFont()) {
        state.SkipWithError("DejaVu Sans is not installed");
        return;
    }
    size_t bytes = 0;
    for (auto _ : state) {
        core::GameCore core;
        core.NewGame(game.seed);
        for (const auto& turn : game.moves) {
            core.Play(turn.Tile1Idx, turn.Tile2Idx);
        }
        const std::vector<uint8_t> png = picture.Draw(
            core.Cells(), {core.Score(), core.MaxNumber(), static_cast<int>(game.moves.size())});
        bytes = png.size();
        benchmark::DoNotOptimize(png.data());
    }
    state.counters["png_bytes"] = static_cast<double>(bytes);
    state.counters["moves"] = static_cast<double>(game.moves.size());
}
BENCHMARK(BM_ReplayAndDrawSharePicture)->Unit(benchmark::kMillisecond);

}  // namespace
