// The factor by which merge, drop, glow and removal animations are sped up: 1 in normal play,
// raised by automatic play so that the solver plays many games quickly. Each game screen owns
// one and hands it to the components that animate; nothing reads a process-wide one.
#pragma once

#include "engine/Component.h"

namespace kolbrisk::rules {

class AnimationSpeed : public engine::Component {
public:
    float speed = 1.0f;

    // The factor of `speed`, 1 where a component has none (a lone component in a test).
    static double Of(const AnimationSpeed* speed) { return speed ? speed->speed : 1.0; }
};

}  // namespace kolbrisk::rules
