// The scene-wide factor by which merge, drop, glow and removal animations are sped up: 1 in
// normal play, raised by automatic play so that the solver plays many games quickly.
#pragma once

#include "engine/Component.h"

namespace kolbrisk::rules {

class AnimationSpeed : public engine::Component {
public:
    float speed = 1.0f;

    void Awake() override { instance = this; }
    void OnDestroy() override {
        if (instance == this) {
            instance = nullptr;
        }
    }
    // The current factor; 1 when no scene holds one.
    static float Speed() { return instance ? instance->speed : 1.0f; }

    static inline AnimationSpeed* instance = nullptr;
};

}  // namespace kolbrisk::rules
