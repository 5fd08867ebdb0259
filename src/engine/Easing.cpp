/*
 * Turns a linear progress into an eased one. Evaluate settles both ends first and then picks one
 * closed formula by enumerator; the two longer curves, bounce and elastic, have helpers that rely
 * on those ends being handled already. Nothing is stored between calls, so a tween can ask for any
 * progress in any order.
 */
#include "engine/Easing.h"

#include <cmath>
#include <numbers>

namespace kolbrisk::engine {

namespace {

// Four parabolas of the same steepness, each shifted to its own lowest point. Because n1 is d1
// squared, neighbours meet at exactly 1: at t = 1 / 2.75 the first gives 1, and the second gives
// 0.25 + 0.75. Changing one constant alone opens a jump at the joins.
float OutBounce(float t) {
    constexpr float n1 = 7.5625f;
    constexpr float d1 = 2.75f;
    if (t < 1 / d1) {
        return n1 * t * t;
    }
    if (t < 2 / d1) {
        t -= 1.5f / d1;
        return n1 * t * t + 0.75f;
    }
    if (t < 2.5f / d1) {
        t -= 2.25f / d1;
        return n1 * t * t + 0.9375f;
    }
    t -= 2.625f / d1;
    return n1 * t * t + 0.984375f;
}

// Amplitude 1 and period 0.3: the overshoot phase s is then period / 4.
float OutElastic(float t) {
    constexpr float period = 0.3f;
    constexpr float s = period / 4;
    return std::pow(2.0f, -10 * t) * std::sin((t - s) * (2 * std::numbers::pi_v<float>) / period) +
           1;
}

}  // namespace

float Evaluate(Ease ease, float t) {
    // Some formulas miss their ends, so these two tests make them exact: InExpo would give 2^-10,
    // about 0.001, at 0, and OutExpo about 0.999 at 1.
    if (t <= 0) {
        return 0;
    }
    if (t >= 1) {
        return 1;
    }
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::InQuad:
            return t * t;
        case Ease::OutQuad:
        case Ease::OutFlash:  // one flash with the default overshoot is the OutQuad curve
            return -t * (t - 2);
        case Ease::InOutQuad:
            // Both halves give 0.5 at t = 0.5, so the curve has no step in the middle.
            return t < 0.5f ? 2 * t * t : -1 + (4 - 2 * t) * t;
        case Ease::InCubic:
            return t * t * t;
        case Ease::OutCubic: {
            float u = t - 1;
            return u * u * u + 1;
        }
        case Ease::InOutCubic: {
            if (t < 0.5f) {
                return 4 * t * t * t;
            }
            float u = 2 * t - 2;
            return 0.5f * u * u * u + 1;
        }
        case Ease::InExpo:
            return std::pow(2.0f, 10 * (t - 1));
        case Ease::OutExpo:
            return 1 - std::pow(2.0f, -10 * t);
        case Ease::OutElastic:
            return OutElastic(t);
        case Ease::OutBounce:
            return OutBounce(t);
    }
    // Reached only by a value that is no enumerator, which then moves linearly.
    return t;
}

std::string_view EaseName(Ease ease) {
    switch (ease) {
        case Ease::Linear: return "Linear";
        case Ease::InQuad: return "InQuad";
        case Ease::OutQuad: return "OutQuad";
        case Ease::InOutQuad: return "InOutQuad";
        case Ease::InCubic: return "InCubic";
        case Ease::OutCubic: return "OutCubic";
        case Ease::InOutCubic: return "InOutCubic";
        case Ease::InExpo: return "InExpo";
        case Ease::OutExpo: return "OutExpo";
        case Ease::OutElastic: return "OutElastic";
        case Ease::OutBounce: return "OutBounce";
        case Ease::OutFlash: return "OutFlash";
    }
    return "?";
}

}  // namespace kolbrisk::engine
