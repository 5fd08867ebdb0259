// A spinning backdrop that can mark an advance: it grows in and turns slowly until hidden.
// Nothing in the turn cycle shows it; a scene may.
#pragma once

#include "engine/Component.h"
#include "engine/Routine.h"
#include "engine/Tween.h"

namespace kolbrisk::engine {
class Sprite;
}

namespace kolbrisk::rules {
class AnimationSpeed;
}

namespace kolbrisk::game {

// Its sprite is the child "Background1"; one is made when the scene has not built it.
class AdvanceBackground : public engine::Component {
public:
    const rules::AnimationSpeed* animationSpeed = nullptr;
    void Awake() override;
    void ShowAnimation();
    // Shrinks the sprite away, then stops the spin and hides; the handle ends with that.
    engine::RoutineHandle Hide();

    engine::Sprite& backgroundSprite() const { return *_background; }

private:
    engine::Routine HideRoutine();
    void StopTweens();

    engine::Sprite* _background = nullptr;
    engine::Tween _scale;
    engine::Tween _spin;
    float _spinAngle = 0;  // where the spin's current turn stands, in degrees
    engine::RoutineHandle _hiding;
};

}  // namespace kolbrisk::game
