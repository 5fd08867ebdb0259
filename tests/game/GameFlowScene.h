// A small headless game-flow scene for the score, combo-point, barrier and advance tests: the
// board, the score with its texts and banner, the combo-point row, the barrier and the advance,
// linked as the game scene links them, plus a component that runs the routines under test. The
// events they show are written out by the tests as the game core would report them.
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
#include "core/TurnEvents.h"
#include "shell/PlayerStats.h"

namespace kolbrisk::game::testing {

struct Runner : engine::Component {};

// The events of a settled sequence's end, as the core reports them.
inline core::TurnEvent Points(int count, int filled) {
    core::TurnEvent e;
    e.type = core::TurnEventType::ComboPoints;
    e.number = count;
    e.value = filled;
    return e;
}
inline core::TurnEvent Raised(int standing) {
    core::TurnEvent e;
    e.type = core::TurnEventType::BarrierRaised;
    e.value = standing;
    return e;
}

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
        score.playerStats = &stats;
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

    // The end of one settled sequence: its gain over `groups` groups and the combo points it
    // filled, shown to the end.
    int ApplySequence(int gain, int groups = 1, const std::vector<core::TurnEvent>& points = {}) {
        return RunToEnd(StartSequence(gain, groups, points));
    }
    engine::Routine StartSequence(int gain, int groups,
                                  const std::vector<core::TurnEvent>& points = {}) {
        core::TurnEvent e;
        e.type = core::TurnEventType::ScoreGain;
        e.value = gain;
        e.number = groups;
        e.other = score.ShownScore() + gain;  // as the core reports it, from the score shown before
        sequencePoints = points;
        return score.ApplyMergeScore(e, sequencePoints);
    }

    rules::Tile& AddTile(int number, int x, int y, int32_t id = 0) {
        return grid.CreateTile(number, {static_cast<float>(x), static_cast<float>(y)},
                               y >= grid.height, id);
    }

    // The combo points of the sequence being shown, kept while it runs.
    std::vector<core::TurnEvent> sequencePoints;
};

}  // namespace kolbrisk::game::testing
