// Plays one turn's events on the game screen, in their order, through the components that show
// them: merges, the advance, falls, the waiting tiles' drop or the barrier's block, each settled
// sequence's score and combo points, and the check values for the score client. It decides
// nothing and keeps nothing of the game between turns.
#pragma once

#include <cstddef>
#include <span>

#include "core/TurnEvents.h"
#include "engine/Component.h"
#include "engine/Routine.h"

namespace kolbrisk::rules {
class DropController;
class MergeController;
}  // namespace kolbrisk::rules

namespace kolbrisk::game {

class AdvanceController;
class BarrierPoints;
class ScoreController;

class TurnPlayback : public engine::Component {
public:
    // Scene links.
    rules::MergeController* mergeController = nullptr;
    rules::DropController* dropController = nullptr;
    AdvanceController* advanceController = nullptr;
    ScoreController* scoreController = nullptr;
    BarrierPoints* barrierPoints = nullptr;

    // Plays every event of `turn` after its swap, which the move has shown; `turn` must stay as
    // it is until the routine ends or is cancelled.
    engine::Routine Play(const core::TurnEvents& turn);
    // Stops the turn being shown, with every animation of it still waited for.
    void Cancel();

private:
    // The end of the run of events from `k` whose types are `a` or `b`.
    static size_t RunEnd(const core::TurnEvents& turn, size_t k, core::TurnEventType a,
                         core::TurnEventType b);
};

}  // namespace kolbrisk::game
