// The score service's verification of submitted games: replaying a 200-move game through the
// game's components is the price of every new game; the same game again, under another key,
// costs a lookup of its digest instead.
#include <benchmark/benchmark.h>

#include "scenes/HeadlessGame.h"
#include "scenes/SelfPlay.h"
#include <unistd.h>

#include <filesystem>

#include "support/PlayedSubmission.h"
#include "services/check/ScoreService.h"
#include "services/store/SqliteStore.h"
#include "services/check/SubmissionVerifier.h"

using namespace kolbrisk;

namespace {

// A self-played game of about 200 moves that ends, as a client would submit it.
std::vector<uint8_t> GameOf200Moves() {
    for (int32_t seed = 1;; ++seed) {
        scenes::SelfPlayOptions options;
        options.strategy = 5;
        options.seed = seed;
        const scenes::SelfPlayReport report = scenes::SelfPlay(options);
        const scenes::SelfPlayedGame& game = report.games.front();
        if (!game.stuck && game.moves.size() >= 190 && game.moves.size() <= 210) {
            const protocol::MaskingKey key = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
            return services::PlayedSubmission(game.seed, game.moves, key)->BuildBody();
        }
    }
}

void BM_VerifySubmissionOf200Moves(benchmark::State& state) {
    const std::vector<uint8_t> body = GameOf200Moves();
    for (auto _ : state) {
        services::Verdict verdict = services::SubmissionVerifier::Verify(body);
        if (!verdict.accepted) {
            state.SkipWithError(verdict.reason.c_str());
            break;
        }
        benchmark::DoNotOptimize(verdict);
    }
    state.counters["moves"] = static_cast<double>((body.size() - 29) / 4);
    state.counters["submissions/s"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_VerifySubmissionOf200Moves)->Unit(benchmark::kMillisecond);

// A stored 200-move game sent again under another key: digest, lookup, comparison with the row
// and the rank answer, with no replay.
void BM_SubmitKnownGameOf200Moves(benchmark::State& state) {
    const std::vector<uint8_t> body = GameOf200Moves();
    char pattern[] = "/tmp/kolbrisk-bench-XXXXXX";
    const std::filesystem::path folder = mkdtemp(pattern);
    {
        std::string error;
        auto store = services::SqliteStore::Open(folder / "s.sqlite", error);
        services::ScoreService service(*store);
        if (service.Submit(body).status != 200) {
            state.SkipWithError("the game was not stored");
        }
        auto again = *protocol::ScoreSubmission::ReadBody(body);
        again.random1 = {9, 9, 9, 9, 9, 9, 9, 9, 9, 9};
        again.random2 = protocol::ComputeIntegrityTag(again.random1, again.score, again.maxNumber);
        const std::vector<uint8_t> resent = again.BuildBody();
        for (auto _ : state) {
            const services::ServiceAnswer answer = service.Submit(resent, "bench");
            if (answer.status != 200) {
                state.SkipWithError(answer.body.c_str());
                break;
            }
        }
        state.counters["submissions/s"] =
            benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    }
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_SubmitKnownGameOf200Moves)->Unit(benchmark::kMicrosecond);

// What building the headless game costs, apart from playing in it.
void BM_HeadlessGameNewGame(benchmark::State& state) {
    for (auto _ : state) {
        scenes::HeadlessGame game;
        game.NewGame(42);
        benchmark::DoNotOptimize(game.Score());
    }
}
BENCHMARK(BM_HeadlessGameNewGame)->Unit(benchmark::kMillisecond);

}  // namespace
