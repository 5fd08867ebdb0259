// Setting a position in the screen plane while keeping its depth.
#pragma once

#include "engine/Math.h"

namespace kolbrisk::shell {

// `vector` with x and y from `xy`, z kept.
inline engine::Vec3 CopyWithXY(engine::Vec3 vector, engine::Vec2 xy) {
    return {xy.x, xy.y, vector.z};
}

}  // namespace kolbrisk::shell
