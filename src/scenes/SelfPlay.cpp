// The self-play run: the solver playing the game core, one game after another until enough
// have ended, every wrong prediction explained as it is found.
#include "scenes/SelfPlay.h"

#include <algorithm>
#include <chrono>
#include <numeric>
#include <optional>
#include <random>

#include "core/GameCore.h"
#include "scenes/Replay.h"
#include "solver/CoreBoard.h"
#include "solver/PredictionCheck.h"
#include "solver/Strategy.h"
#include "solver/SwapsFinder.h"

namespace kolbrisk::scenes {

namespace {

// Adds in unsigned arithmetic because signed overflow is undefined: 2147483647 is followed by
// -2147483648.
int32_t NextSeed(int32_t seed) {
    return static_cast<int32_t>(static_cast<uint32_t>(seed) + 1u);  // wraps, as seeds may
}

}  // namespace

int SelfPlayReport::Faults() const {
    return Mismatches(solver::MismatchCause::Fault);
}

int SelfPlayReport::Stuck() const {
    return static_cast<int>(
        std::count_if(games.begin(), games.end(), [](const auto& g) { return g.stuck; }));
}

int SelfPlayReport::Mismatches(solver::MismatchCause cause) const {
    return static_cast<int>(std::count_if(mismatches.begin(), mismatches.end(),
                                          [cause](const auto& m) { return m.cause == cause; }));
}


SelfPlayReport SelfPlay(const SelfPlayOptions& options, const GameSettings& settings) {
    const core::CoreRules rules = CoreRulesOf(settings);
    solver::Strategy::Create(options.strategy, rules.height);  // an unknown one fails first
    SelfPlayReport report;
    report.options = options;
    // The solver's own copy of the designator: its choices are the core's, its table its own.
    core::RaisedTileDesignator designator;
    solver::SwapsFinder swapsFinder(designator);
    std::mt19937 seeds(static_cast<uint32_t>(
        std::chrono::system_clock::now().time_since_epoch().count()));
    int32_t seed = options.seed;
    core::GameCore game(rules);
    solver::SolverBoard board;  // read anew every turn into the same storage

    const auto start = std::chrono::steady_clock::now();
    while (static_cast<int>(report.games.size()) < options.games) {
        // From 1: no game starts from seed 0.
        const int32_t gameSeed =
            options.randomSeed ? std::uniform_int_distribution<int32_t>(1, 2147483646)(seeds)
                               : seed;
        // A new game restarts the strategy's draws.
        const std::unique_ptr<solver::Strategy> strategy =
            solver::Strategy::Create(options.strategy, rules.height);
        game.NewGame(gameSeed);
        while (!game.IsGameOver()) {
            solver::ReadBoard(game, board);
            const solver::TurnState state = solver::ReadTurnState(game);
            // Valid until the next search, after this turn's check.
            const solver::SwapResult& swap = strategy->Pick(swapsFinder.Find(board, state));
            const solver::BoardTile& tile1 = board.tiles[static_cast<size_t>(swap.Tile1)];
            const solver::BoardTile& tile2 = board.tiles[static_cast<size_t>(swap.Tile2)];
            const int cells = board.width;
            game.Play(tile1.x + tile1.y * cells, tile2.x + tile2.y * cells);
            if (game.IsGameOver()) {
                break;  // a game that ends checks no prediction
            }
            if (const std::optional<solver::WrongPrediction> wrong =
                    solver::CheckPrediction(game, game.Turn() - 1, swap, board, state)) {
                report.mismatches.push_back({static_cast<int>(report.games.size()) + 1, *wrong,
                                             solver::ExplainMismatch(designator, *wrong)});
            }
        }
        const solver::SolveResult result{game.Score(), game.MaxNumber(), game.Turn()};
        report.results.Add(result);
        report.games.push_back({gameSeed, result, game.Turns(), false});
        report.turns += static_cast<int64_t>(game.Turns().size());
        seed = NextSeed(seed);
    }
    report.seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return report;
}

// Takes a copy because it sorts. Of 7, 1, 4, 2 the sorted middle pair is 2 and 4, giving 3; an
// empty list gives 0.
double Median(std::vector<int> values) {
    if (values.empty()) {
        return 0;
    }
    std::sort(values.begin(), values.end());
    const size_t middle = values.size() / 2;
    if (values.size() % 2 == 1) {
        return values[middle];
    }
    return (static_cast<double>(values[middle - 1]) + values[middle]) / 2;
}

double Mean(const std::vector<int>& values) {
    if (values.empty()) {
        return 0;
    }
    // The 0.0 makes the sum a double; an int 0 would sum in int and could overflow.
    return std::accumulate(values.begin(), values.end(), 0.0) / static_cast<double>(values.size());
}

}  // namespace kolbrisk::scenes
