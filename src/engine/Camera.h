// The orthographic camera: centred on its position, `halfHeight` world units from the centre to
// the top edge, the width following the screen's aspect.
#pragma once

#include "engine/Math.h"

namespace kolbrisk::engine {

struct Camera {
    Vec2 position;
    float halfHeight = 5;
    int screenWidth = 480;
    int screenHeight = 854;

    float Aspect() const { return static_cast<float>(screenWidth) / static_cast<float>(screenHeight); }
    float HalfWidth() const { return halfHeight * Aspect(); }
    // Screen pixels (origin lower left) to world units, and back.
    Vec2 ScreenToWorld(Vec2 screen) const;
    Vec2 WorldToScreen(Vec2 world) const;
    // Pixels per world unit.
    float PixelsPerUnit() const { return static_cast<float>(screenHeight) / (2 * halfHeight); }
};

}  // namespace kolbrisk::engine
