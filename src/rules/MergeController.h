// Shows the merges of a move, one group at a time: the group glows, its tiles slide onto the
// raised tile, they leave and the raised tile shows the next number. Which tiles merge and which
// one is raised come from the turn's Merge events.
#pragma once

#include <functional>
#include <span>

#include "core/TurnEvents.h"
#include "engine/Component.h"
#include "engine/Node.h"
#include "engine/Routine.h"

namespace kolbrisk::rules {

class AnimationSpeed;
class Grid;

class MergeController : public engine::Component {
public:
    Grid* grid = nullptr;
    const AnimationSpeed* animationSpeed = nullptr;
    // Called with the merge's order number in its settling sequence, for the merge sound.
    std::function<void(int)> playMerge;

    // Plays one Merge event; `tiles` are its tiles, the raised one first.
    engine::Routine MergeGroup(core::TurnEvent merge, std::span<const core::EventTile> tiles,
                               int order);
    // Drops the merge being shown: nothing of it runs on into the next game.
    void CancelMove();
};

}  // namespace kolbrisk::rules
