// The self-play run: the solver switched on in a headless game scene, one game after another
// until enough have ended, every wrong prediction explained as it is found.
#include "scenes/SelfPlay.h"

#include <algorithm>
#include <chrono>
#include <numeric>

#include "game/GameController.h"
#include "game/ScoreController.h"
#include "rules/Grid.h"
#include "scenes/HeadlessGame.h"
#include "solver/Solver.h"
#include "solver/Strategy.h"

namespace kolbrisk::scenes {

namespace {

// Frames without a move or a game over after which a game counts as stuck; a turn takes a few
// dozen frames on the fast clock.
constexpr int STUCK_FRAMES = 10000;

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
    solver::Strategy::Create(options.strategy);  // an unknown strategy fails before any game
    SelfPlayReport report;
    report.options = options;
    HeadlessGame game(settings, options.dataFolder);
    GameScene& s = game.scene();
    solver::Solver& solver = *s.solver;
    solver.solverEnabled = true;
    solver.strategy = options.strategy;
    solver.seed = options.seed;
    solver.randomSeed = options.randomSeed;
    solver.animationSpeedup = options.speedup;
    const auto record = [&](const solver::SolveResult& result, bool stuck) {
        const std::vector<game::TurnData>& moves = s.gameController->TurnsData();
        report.games.push_back({s.gameController->Seed(), result, moves, stuck});
        report.turns += static_cast<int64_t>(moves.size());
        solver.seed = NextSeed(solver.seed);  // the restart asks for it
    };
    solver.onGameResult = [&](const solver::SolveResult& result) {
        report.results.Add(result);
        record(result, false);
    };
    solver.onWrongPrediction = [&](const solver::WrongPrediction& wrong) {
        report.mismatches.push_back({static_cast<int>(report.games.size()) + 1, wrong,
                                     solver::ExplainMismatch(*s.raisedTileDesignator, wrong)});
    };

    const auto start = std::chrono::steady_clock::now();
    if (options.games > 0) {
        s.gameController->StartNewGame();  // the seed comes from the solver
    }
    size_t movesSeen = 0;
    size_t gamesSeen = 0;
    int idle = 0;
    while (static_cast<int>(report.games.size()) < options.games) {
        game.harness().Step(1);
        const size_t moves = s.gameController->TurnsData().size();
        if (moves != movesSeen || report.games.size() != gamesSeen) {
            movesSeen = moves;
            gamesSeen = report.games.size();
            idle = 0;
        } else if (++idle > STUCK_FRAMES) {
            // Neither a move nor a game over: set the game aside rather than loop for ever.
            record({s.scoreController->score, s.grid->GetMaxNumber(), s.gameController->turn},
                   true);
            s.gameController->RestartBoard();
            idle = 0;
        }
    }
    report.seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return report;
}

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
    return std::accumulate(values.begin(), values.end(), 0.0) / static_cast<double>(values.size());
}

}  // namespace kolbrisk::scenes
