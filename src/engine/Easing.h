// The easing curves the game's animations use, from the standard formulas (Robert Penner's).
// Every curve maps 0 to exactly 0 and 1 to exactly 1, so a tween lands on its end value.
#pragma once

#include <string_view>

namespace kolbrisk::engine {

enum class Ease {
    Linear,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InExpo,
    OutExpo,
    OutElastic,
    OutBounce,
    OutFlash,
};

// The eased progress for a linear progress t in [0, 1]; t outside is clamped.
float Evaluate(Ease ease, float t);

std::string_view EaseName(Ease ease);

}  // namespace kolbrisk::engine
