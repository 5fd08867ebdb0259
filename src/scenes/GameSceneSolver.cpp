// The solver's nodes and links in the game scene.
#include "scenes/GameSceneSolver.h"

#include "engine/Holder.h"
#include "engine/Node.h"
#include "game/GameController.h"
#include "hints/HintController.h"
#include "scenes/GameScene.h"
#include "scenes/GameSettings.h"
#include "solver/ScreenshotsCreator.h"
#include "solver/Solver.h"
#include "solver/SwapsFinder.h"
#include "solver/Tester.h"
#include "solver/TrailerRecorder.h"

namespace kolbrisk::scenes {

// Adds the swap search, the solver and the development tools under the root and wires them to the
// game through the pointers in s. The search is made first because the hint controller and the
// solver share that one instance. The raised tile designator and the game controller must already
// be set, as both are dereferenced here, while a null hint controller is simply skipped. At the
// end of the solver's part, the game controller receives it both as auto player and as first
// listener.
void BuildSolver(engine::Node& root, GameScene& s, const SolverSettings& settings) {
    engine::Node& node = root.CreateChild("Solver");
    s.swapsFinder =
        &node.AddComponent<engine::Holder<solver::SwapsFinder>>(*s.raisedTileDesignator).value;
    // Hints evaluate the board with the solver's own search.
    if (s.hintController) {
        s.hintController->swapsFinder = s.swapsFinder;
    }
    solver::Solver& solver = node.AddComponent<solver::Solver>();
    solver.grid = s.grid;
    solver.swapsFinder = s.swapsFinder;
    solver.gameController = s.gameController;
    solver.moveController = s.moveController;
    solver.raisedTileDesignator = s.raisedTileDesignator;
    solver.animationSpeed = s.animationSpeed;
    solver.solverEnabled = settings.enabled;
    solver.strategy = settings.strategy;
    solver.animationSpeedup = settings.speedup;
    // A given first seed is applied even when the solver is switched off; random seeds are chosen
    // only when it is enabled and has no first seed.
    if (settings.enabled && !settings.firstSeed) {
        solver.randomSeed = true;
    } else if (settings.firstSeed) {
        solver.seed = *settings.firstSeed;
        // The result comes before the restart asks for the next seed.
        solver.onGameResult = [&solver](const solver::SolveResult&) {
            // Adding as unsigned lets the seed wrap round: after 2147483647 comes -2147483648,
            // where a signed addition would be undefined.
            solver.seed = static_cast<int32_t>(static_cast<uint32_t>(solver.seed) + 1u);
        };
    }
    s.solver = &solver;
    s.gameController->autoPlayer = &solver;
    // Told first, as the solver always was: it checks its prediction before anything moves.
    s.gameController->listeners.insert(s.gameController->listeners.begin(), &solver);

    solver::Tester& tester = root.CreateChild("Tester").AddComponent<solver::Tester>();
    tester.grid = s.grid;
    tester.moveController = s.moveController;
    tester.gameController = s.gameController;
    tester.animationSpeed = s.animationSpeed;
    s.tester = &tester;
    s.screenshotsCreator = &root.CreateChild(solver::ScreenshotsCreator::NODE)
                                .AddComponent<solver::ScreenshotsCreator>();
    s.trailerRecorder =
        &root.CreateChild("TrailerRecorder").AddComponent<solver::TrailerRecorder>();
}

}  // namespace kolbrisk::scenes
