// Shows the game moving one number up: the tile that reached the advance number has its moment
// in front of the board, then every tile of the lowest number fades out and leaves. The core
// decides when an advance happens and which tiles go; this plays its Advance and AdvanceRemoved
// events.
#pragma once

#include <functional>
#include <span>

#include "core/TurnEvents.h"
#include "engine/Component.h"
#include "engine/Routine.h"

namespace kolbrisk::rules {
class AnimationSpeed;
class Grid;
}  // namespace kolbrisk::rules

namespace kolbrisk::game {

class AdvanceBackground;
class AdvanceParticles;

class AdvanceController : public engine::Component {
public:
    // Scene links; `advanceParticles` and `advanceBackground` may be null (no burst, no
    // backdrop behind the advancing tile).
    rules::Grid* grid = nullptr;
    AdvanceParticles* advanceParticles = nullptr;
    AdvanceBackground* advanceBackground = nullptr;
    const rules::AnimationSpeed* animationSpeed = nullptr;
    // Called with the delay in seconds when the advance sound is due.
    std::function<void(float)> playAdvance;
    // Told after each advance: the number whose tiles left and the number the next one needs.
    std::function<void(int removedNumber, int nextAdvanceAt)> onAdvanced;

    // Plays an Advance event and the AdvanceRemoved event after it (its tiles: `removed`); the
    // merge waits for it.
    engine::Routine TileRaised(core::TurnEvent advance, core::TurnEvent removal,
                               std::span<const core::EventTile> removed);
    // Drops the advance of a cancelled move: its backdrop goes.
    void CancelAdvance();

private:
    engine::Routine RemoveTiles(std::span<const core::EventTile> removed);
};

}  // namespace kolbrisk::game
