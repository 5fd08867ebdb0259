// The game core's speed: a recorded 200-move game replayed, a whole 200-move submission checked
// (read, check, replay, tag), and the check on several threads at once, in checked submissions
// per second.
#include <benchmark/benchmark.h>

#include <fstream>
#include <sstream>

#include "core/GameCore.h"
#include "verify/TurnRecord.h"
#include "support/PlayedSubmission.h"
#include "services/check/SubmissionVerifier.h"

using namespace kolbrisk;

namespace {

// The first game of the turn record with 190 to 210 moves.
const verify::RecordedGame& GameOf200Moves() {
    static const verify::RecordedGame game = [] {
        std::ifstream file(std::string(KOLBRISK_SOURCE_DIR) + "/tests/data/turn-record.bin",
                           std::ios::binary);
        std::stringstream bytes;
        bytes << file.rdbuf();
        const std::vector<verify::RecordedGame> games =
            verify::ReadTurnRecord(bytes.str()).value_or(std::vector<verify::RecordedGame>{});
        for (const verify::RecordedGame& g : games) {
            if (g.moves.size() >= 190 && g.moves.size() <= 210) {
                return g;
            }
        }
        throw std::runtime_error("no game of about 200 moves in the turn record");
    }();
    return game;
}

const std::vector<uint8_t>& BodyOf200Moves() {
    static const std::vector<uint8_t> body = [] {
        std::vector<core::TurnData> moves;
        for (const auto& [i1, i2] : GameOf200Moves().moves) {
            moves.push_back({i1, i2, 0});
        }
        const protocol::MaskingKey key = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
        return services::PlayedSubmission(GameOf200Moves().seed, moves, key)->BuildBody();
    }();
    return body;
}

void BM_CoreReplayOf200Moves(benchmark::State& state) {
    const verify::RecordedGame& recorded = GameOf200Moves();
    for (auto _ : state) {
        core::GameCore game;
        game.NewGame(recorded.seed);
        for (const auto& [i1, i2] : recorded.moves) {
            game.Play(i1, i2);
        }
        benchmark::DoNotOptimize(game.Score());
    }
    state.counters["moves"] = static_cast<double>(recorded.moves.size());
}
BENCHMARK(BM_CoreReplayOf200Moves)->Unit(benchmark::kMicrosecond);

void Verify(benchmark::State& state) {
    const std::vector<uint8_t>& body = BodyOf200Moves();
    for (auto _ : state) {
        services::Verdict verdict = services::SubmissionVerifier::Verify(body);
        if (!verdict.accepted) {
            state.SkipWithError(verdict.reason.c_str());
            break;
        }
        benchmark::DoNotOptimize(verdict);
    }
    state.counters["moves"] = benchmark::Counter(
        static_cast<double>(GameOf200Moves().moves.size()), benchmark::Counter::kAvgThreads);
    state.counters["submissions/s"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_CoreVerifyOf200Moves(benchmark::State& state) {
    Verify(state);
}
BENCHMARK(BM_CoreVerifyOf200Moves)->Unit(benchmark::kMicrosecond);

// Every thread checks submissions as fast as it can; the rate is the sum over the threads, per
// second of wall time.
void BM_CoreVerifyOnThreads(benchmark::State& state) {
    BodyOf200Moves();  // built once, before the threads start
    Verify(state);
}
BENCHMARK(BM_CoreVerifyOnThreads)
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime()
    ->Threads(1)
    ->Threads(2)
    ->Threads(4)
    ->Threads(8);

}  // namespace
