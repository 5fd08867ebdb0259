// One swap search on a full 6 x 7 board with its next tiles waiting: the solver's cost per turn.
// The board is drawn from a fixed seed, so every run measures the same work.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <vector>

#include "core/RaisedTileDesignator.h"
#include "core/Random.h"
#include "solver/SwapsFinder.h"

namespace kolbrisk::solver {
namespace {

constexpr int WIDTH = 6;
constexpr int HEIGHT = 7;
constexpr int NEXT_TILES_HEIGHT = 2;
constexpr int NEW_TILES = 4;  // the turn's next tiles while the highest number is at most 5

// Column by column, bottom up, each cell drawn again while it would end a line of three.
SolverBoard FullBoard(int seed) {
    core::Random random;
    random.SetSeed(seed);
    std::array<std::array<int, HEIGHT>, WIDTH> numbers{};
    for (int x = 0; x < WIDTH; ++x) {
        for (int y = 0; y < HEIGHT; ++y) {
            int& n = numbers[x][y];
            do {
                n = random.Range(1, 3);
            } while ((x >= 2 && numbers[x - 1][y] == n && numbers[x - 2][y] == n) ||
                     (y >= 2 && numbers[x][y - 1] == n && numbers[x][y - 2] == n));
        }
    }
    SolverBoard board{WIDTH, HEIGHT, NEXT_TILES_HEIGHT, {}};
    for (int y = 0; y < HEIGHT; ++y) {
        for (int x = 0; x < WIDTH; ++x) {
            board.tiles.push_back({x, y, numbers[x][y], false});
        }
    }
    // Every column is equally high, so random keys choose the columns of the next tiles.
    std::array<std::pair<int, int>, WIDTH> keys{};
    for (int x = 0; x < WIDTH; ++x) {
        keys[x] = {random.Next(), x};
    }
    std::sort(keys.begin(), keys.end());
    for (int i = 0; i < NEW_TILES; ++i) {
        board.tiles.push_back({keys[i].second, HEIGHT, random.Range(1, 3), true});
    }
    return board;
}

void BM_SwapsFinderFindFullBoard(benchmark::State& state) {
    const SolverBoard board = FullBoard(20240611);
    const TurnState turn = {
        .barriers = 0, .filledPoints = 0, .points = 6, .nextAdvanceAt = 6, .nextRemoveNumber = 1};
    core::RaisedTileDesignator designator;
    SwapsFinder finder(designator);
    size_t candidates = 0;
    for (auto _ : state) {
        std::span<const SwapResult> results = finder.Find(board, turn);
        candidates = results.size();
        benchmark::DoNotOptimize(results.data());
    }
    state.counters["candidates"] = static_cast<double>(candidates);
}
BENCHMARK(BM_SwapsFinderFindFullBoard)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace kolbrisk::solver
