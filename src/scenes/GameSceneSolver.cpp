// The solver's nodes and links in the game scene.
#include "scenes/GameSceneSolver.h"

#include "engine/Holder.h"
#include "engine/Node.h"
#include "game/GameController.h"
#include "scenes/GameScene.h"
#include "solver/ScreenshotsCreator.h"
#include "solver/Solver.h"
#include "solver/SwapsFinder.h"
#include "solver/Tester.h"
#include "solver/TrailerRecorder.h"

namespace kolbrisk::scenes {

void BuildSolver(engine::Node& root, GameScene& s) {
    engine::Node& node = root.CreateChild("Solver");
    s.swapsFinder =
        &node.AddComponent<engine::Holder<solver::SwapsFinder>>(*s.raisedTileDesignator).value;
    solver::Solver& solver = node.AddComponent<solver::Solver>();
    solver.grid = s.grid;
    solver.swapsFinder = s.swapsFinder;
    solver.gameController = s.gameController;
    solver.mergeController = s.mergeController;
    solver.moveController = s.moveController;
    solver.raisedTileDesignator = s.raisedTileDesignator;
    solver.scoreController = s.scoreController;
    solver.barrier = s.barrier;
    solver.barrierPoints = s.barrierPoints;
    solver.advanceController = s.advanceController;
    solver.animationSpeed = s.animationSpeed;
    s.solver = &solver;
    s.gameController->solver = &solver;

    solver::Tester& tester = root.CreateChild("Tester").AddComponent<solver::Tester>();
    tester.grid = s.grid;
    tester.moveController = s.moveController;
    tester.gameController = s.gameController;
    s.tester = &tester;
    s.screenshotsCreator = &root.CreateChild(solver::ScreenshotsCreator::NODE)
                                .AddComponent<solver::ScreenshotsCreator>();
    s.trailerRecorder =
        &root.CreateChild("TrailerRecorder").AddComponent<solver::TrailerRecorder>();
}

}  // namespace kolbrisk::scenes
