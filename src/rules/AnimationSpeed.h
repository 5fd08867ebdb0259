// The factor by which merge, drop, glow and removal animations are sped up: the player's choice
// (1, or 3 with "Fast animations", which also speeds the swap and lets the next move in while the
// turn's last score and combo points still count up), raised by automatic play so that the
// solver plays many games quickly. Each game screen owns one and hands it to the components
// that animate; nothing reads a process-wide one.
#pragma once

#include "engine/Component.h"

namespace kolbrisk::rules {

class AnimationSpeed : public engine::Component {
public:
    // Three times: with the swap sped up and the last count-up under the next move, a turn's
    // wait comes out at about a third (bench: BM_TurnWait).
    static constexpr float FAST = 3.0f;

    float speed = 1.0f;
    // The player's own factor, which a game over brings back after automatic play.
    float playerSpeed = 1.0f;

    // The factor of `speed`, 1 where a component has none (a lone component in a test).
    static double Of(const AnimationSpeed* speed) { return speed ? speed->speed : 1.0; }
    // Whether the player chose fast animations: the turn then hands the board back as soon as
    // its last fall lands.
    static bool PlayerFast(const AnimationSpeed* speed) {
        return speed && speed->playerSpeed > 1.0f;
    }
};

}  // namespace kolbrisk::rules
