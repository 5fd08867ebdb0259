// Plays one turn's events on the game screen, in their order, through the components that show
// them: merges, the advance, falls, the waiting tiles' drop or the barrier's block, each settled
// sequence's score and combo points, and the check values for the score client. It decides
// nothing and keeps nothing of the game between turns. A turn can also be skipped: the screen
// then shows the core's settled board at once.
#pragma once

#include <cstddef>
#include <span>

#include "core/GameCore.h"
#include "core/TurnEvents.h"
#include "engine/Component.h"
#include "engine/Routine.h"

namespace kolbrisk::rules {
class AnimationSpeed;
class DropController;
class Grid;
class MergeController;
class SpawnController;
}  // namespace kolbrisk::rules

namespace kolbrisk::game {

class AdvanceController;
class Barrier;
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
    rules::Grid* grid = nullptr;
    rules::SpawnController* spawnController = nullptr;
    Barrier* barrier = nullptr;
    // With the player's fast animations the turn ends at its last fall; none plays every event
    // to its end.
    const rules::AnimationSpeed* animationSpeed = nullptr;

    // Plays every event of `turn` after its swap, which the move has shown; `turn` must stay as
    // it is until the routine ends or is cancelled. With fast animations it ends as the board's
    // last fall lands, the score and combo points after it counting on under the next move
    // (unless they raise a barrier, which the next drop may meet, or the turn ends the game).
    engine::Routine Play(const core::TurnEvents& turn);
    // Stops the turn being shown, with every animation of it still waited for.
    void Cancel();
    // After Cancel: shows `game` as the turn `turn` left it, every tile where it settled, and the
    // score, barriers and combo points it reached. The tiles `turn` drew for the
    // next turn are left to the turn's opening.
    void ShowSettled(const core::GameCore& game, const core::TurnEvents& turn);

private:
    // The first event after which the board no longer moves, when the rest may run on under the
    // next move; the end of the events otherwise.
    size_t UnderNextMoveFrom(const core::TurnEvents& turn) const;
    // The end of the run of events from `k` whose types are `a` or `b`.
    static size_t RunEnd(const core::TurnEvents& turn, size_t k, core::TurnEventType a,
                         core::TurnEventType b);
};

}  // namespace kolbrisk::game
