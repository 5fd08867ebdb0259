// One combo point of the row under the board: a dim square while empty, a bright one that pops
// in when a combo fills it.
#pragma once

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Routine.h"
#include "engine/Tween.h"

namespace kolbrisk::rules {
class AnimationSpeed;
}

namespace kolbrisk::game {

// The look every point is made with: the template of the scene.
struct BarrierPointLook {
    engine::Color emptyColor{1, 1, 1, 0.18f};
    engine::Color filledColor{1, 0.78f, 0.25f, 1};
    float cornerRadius = 0.25f;  // fraction of the shorter side
};

class BarrierPoint : public engine::Component {
public:
    explicit BarrierPoint(const BarrierPointLook& look) : _look(look) {}

    const rules::AnimationSpeed* animationSpeed = nullptr;
    bool filled = false;
    // The fill animation is running.
    bool filling = false;

    void Awake() override;
    // Starts the fill animation after `delay` seconds.
    void Fill(float delay);
    // Back to the empty look; a fill still running is abandoned.
    void Empty();

    engine::Node& emptyNode() const { return *_empty; }
    engine::Node& filledNode() const { return *_filled; }

private:
    void BuildLooks();
    engine::Routine FillAnimation(float delay);

    BarrierPointLook _look;
    engine::Node* _empty = nullptr;
    engine::Node* _filled = nullptr;
    engine::RoutineHandle _fill;
    engine::Tween _grow;
};

}  // namespace kolbrisk::game
