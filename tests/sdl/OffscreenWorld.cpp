// The offscreen world and its pixel helpers.
#include "OffscreenWorld.h"

#include <cmath>
#include <cstdlib>

#include "engine/Node.h"
#include "engine/Sprite.h"

namespace kolbrisk::test {

using namespace engine;

// SDL reads these variables when it starts, so they are set before the platform is built; the
// final 0 keeps values already present. The world is then wired to the renderer, Frame steps it
// and reads the result back, and Pixel turns a world point into the coordinates to look up in that
// result. Near and Describe judge and print the colour found there.
OffscreenDrivers::OffscreenDrivers() {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_RENDER_DRIVER", "software", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
}

OffscreenWorld::OffscreenWorld(SdlRenderer::Settings settings)
    : storage(_folder.Path()),
      prefs(storage),
      world(platform, storage, prefs),
      renderer(platform.Renderer(), std::move(settings)),
      scene(world.CreateScene("Test")) {
    // Set in the body because the renderer is declared after the world and does not exist while
    // the world is constructed.
    world.renderer = &renderer;
}

SdlScreenshot OffscreenWorld::Frame() {
    world.Step(1.0 / 60);
    return SdlScreenshot::Read(platform.Renderer());
}

void OffscreenWorld::Pixel(const World& world, Vec2 worldPoint, int& x, int& y) {
    const Vec2 p = world.camera().WorldToScreen(worldPoint);
    // Floor keeps points left of or below the screen outside it: -0.5 gives -1, where a plain cast
    // would give 0.
    x = static_cast<int>(std::floor(p.x));
    y = static_cast<int>(std::floor(p.y));
}

Node& OffscreenWorld::SpriteAt(Vec3 position, Vec2 size, Color color, int sortingOrder,
                               float cornerRadius) {
    Node& node = scene.CreateRoot("Sprite");
    node.localPosition = position;
    auto& sprite = node.AddComponent<Sprite>();
    sprite.size = size;
    sprite.color = color;
    sprite.sortingOrder = sortingOrder;
    sprite.cornerRadius = cornerRadius;
    return node;
}

bool Near(SdlScreenshot::Rgba pixel, Color color, int tolerance) {
    auto close = [tolerance](uint8_t actual, float wanted) {
        // A wanted channel of 0.5 is 127.5, rounded to 128, so a tolerance of 2 accepts 126 to
        // 130.
        return std::abs(static_cast<int>(actual) - static_cast<int>(std::lround(wanted * 255))) <=
               tolerance;
    };
    return close(pixel.r, color.r) && close(pixel.g, color.g) && close(pixel.b, color.b);
}

std::string Describe(SdlScreenshot::Rgba pixel) {
    return "rgb(" + std::to_string(pixel.r) + ", " + std::to_string(pixel.g) + ", " +
           std::to_string(pixel.b) + ")";
}

}  // namespace kolbrisk::test
