// A small headless game-flow scene for the score, combo-point, barrier and advance tests: the
// board, the score with its texts and banner, the combo-point row, the barrier and the advance,
// linked as the game scene links them, plus a component that runs the routines under test.
#pragma once

#include <functional>
#include <utility>
#include <vector>

#include "engine/Node.h"
#include "engine/Routine.h"
#include "engine/Sprite.h"
#include "engine/Text.h"
#include "engine/headless/Harness.h"
#include "game/AdvanceController.h"
#include "game/AdvanceParticles.h"
#include "game/Barrier.h"
#include "game/BarrierPoints.h"
#include "game/ComboIndicator.h"
#include "game/ScoreController.h"
#include "rules/Grid.h"
#include "rules/SpawnController.h"
#include "shell/PlayerStats.h"

namespace kolbrisk::game::testing {

struct Runner : engine::Component {};

// (count, number) of one merged group.
using Group = std::pair<int, int>;

struct GameFlowScene {
    engine::Harness h;
    shell::PlayerStats stats{h.prefs};
    engine::Scene& scene = h.world.CreateScene("Game");
    Runner& runner = scene.CreateRoot("Runner").AddComponent<Runner>();
    rules::Grid& grid = scene.CreateRoot("Grid").AddComponent<rules::Grid>();
    engine::Text& scoreText = scene.CreateRoot("Score text").AddComponent<engine::Text>();
    engine::Text& bestScoreText = scene.CreateRoot("Best score text").AddComponent<engine::Text>();
    ComboIndicator& combo = MakeCombo();
    BarrierPoints& barrierPoints = scene.CreateRoot("BarrierPoints").AddComponent<BarrierPoints>();
    engine::Sprite* barrierBackground = nullptr;  // set by MakeBarrier, so declared first
    Barrier& barrier = MakeBarrier();
    ScoreController& score = scene.CreateRoot("ScoreController").AddComponent<ScoreController>();
    rules::SpawnController& spawn =
        scene.CreateRoot("SpawnController").AddComponent<rules::SpawnController>();
    AdvanceParticles& particles =
        grid.node().CreateChild("Particles").AddComponent<AdvanceParticles>();
    AdvanceController& advance =
        scene.CreateRoot("AdvanceController").AddComponent<AdvanceController>();

    GameFlowScene() {
        score.scoreText = &scoreText;
        score.bestScoreText = &bestScoreText;
        score.comboIndicator = &combo;
        score.barrierPoints = &barrierPoints;
        score.barrier = &barrier;
        score.grid = &grid;
        score.playerStats = &stats;
        spawn.grid = &grid;
        advance.spawnController = &spawn;
        advance.scoreController = &score;
        advance.grid = &grid;
        advance.advanceParticles = &particles;
        grid.tileLook.colors = {
            {0.9f, 0.3f, 0.3f, 1}, {0.3f, 0.9f, 0.3f, 1}, {0.3f, 0.3f, 0.9f, 1}};
    }

    ComboIndicator& MakeCombo() {
        engine::Node& banner = scene.CreateRoot("ComboIndicator");
        ComboIndicator& indicator = banner.AddComponent<ComboIndicator>();
        indicator.text = &banner.AddComponent<engine::Text>();
        return indicator;
    }

    Barrier& MakeBarrier() {
        engine::Node& node = scene.CreateRoot("Barrier");
        Barrier& b = node.AddComponent<Barrier>();
        barrierBackground = &node.CreateChild("Background").AddComponent<engine::Sprite>();
        barrierBackground->size = {0, 0.3f};
        b.backgroundSprite = barrierBackground;
        return b;
    }

    // Starts a routine owned by the test's runner; its first step runs at once.
    engine::RoutineHandle Start(engine::Routine routine) {
        return runner.StartRoutine(std::move(routine));
    }

    // Steps until the routine has ended and returns the frames it took.
    int RunToEnd(engine::Routine routine, int maxFrames = 2000) {
        engine::RoutineHandle handle = Start(std::move(routine));
        int frames = 0;
        while (handle.IsRunning() && frames < maxFrames) {
            h.Step();
            ++frames;
        }
        return frames;
    }

    // One settled sequence as the merge routine reports it, then its score step to the end.
    int ApplySequence(const std::vector<Group>& groups, int advanceScore = -1) {
        for (const auto& [count, number] : groups) {
            score.AddMerge(count * number, 1);
        }
        if (advanceScore >= 0) {
            score.SetAdvanceScore(advanceScore);
        }
        return RunToEnd(score.ApplyMergeScore());
    }

    rules::Tile& AddTile(int number, int x, int y) {
        return grid.CreateTile(number, {static_cast<float>(x), static_cast<float>(y)},
                               y >= grid.height);
    }
};

}  // namespace kolbrisk::game::testing
