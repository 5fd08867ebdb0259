/*
 * Converts points between screen pixels and world units through a range of -1 to 1 across the
 * view; with the default camera, pixel (240, 427) is the camera's own position.
 */
#include "engine/Camera.h"

namespace kolbrisk::engine {

Vec2 Camera::ScreenToWorld(Vec2 screen) const {
    float nx = screen.x / static_cast<float>(screenWidth) * 2 - 1;
    float ny = screen.y / static_cast<float>(screenHeight) * 2 - 1;
    return {position.x + nx * HalfWidth(), position.y + ny * halfHeight};
}

Vec2 Camera::WorldToScreen(Vec2 world) const {
    float nx = (world.x - position.x) / HalfWidth();
    float ny = (world.y - position.y) / halfHeight;
    return {(nx + 1) / 2 * static_cast<float>(screenWidth),
            (ny + 1) / 2 * static_cast<float>(screenHeight)};
}

}  // namespace kolbrisk::engine
