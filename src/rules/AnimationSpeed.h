// The factor by which merge, drop, glow and removal animations are sped up: the player's choice
// (1, or 2 with "Fast animations"), raised by automatic play so that the solver plays many games
// quickly. Each game screen owns one and hands it to the components that animate; nothing reads
// a process-wide one.
#pragma once

#include "engine/Component.h"

namespace kolbrisk::rules {

class AnimationSpeed : public engine::Component {
public:
    static constexpr float FAST = 2.0f;

    float speed = 1.0f;
    // The player's own factor, which a game over brings back after automatic play.
    float playerSpeed = 1.0f;

    // The factor of `speed`, 1 where a component has none (a lone component in a test).
    static double Of(const AnimationSpeed* speed) { return speed ? speed->speed : 1.0; }
};

}  // namespace kolbrisk::rules
