// Colours of fades: the same colour, fully transparent or at any other alpha.
#pragma once

#include "engine/Math.h"

namespace kolbrisk::shell {

inline engine::Color CopyWithAlpha(engine::Color color, float alpha) {
    color.a = alpha;
    return color;
}

}  // namespace kolbrisk::shell
