// A world drawn by the SDL renderer into an offscreen window with the software renderer, for
// tests that look at real pixels, and helpers to build small scenes and read colours back.
#pragma once

#include <string>

#include "engine/Math.h"
#include "engine/Prefs.h"
#include "engine/Storage.h"
#include "engine/World.h"
#include "engine/sdl/SdlPlatform.h"
#include "engine/sdl/SdlRenderer.h"
#include "engine/sdl/SdlScreenshot.h"
#include "support/TempFolder.h"

namespace kolbrisk::test {

// Chooses SDL's offscreen video, software rendering and the dummy audio driver unless the
// environment already names others; the first member of every fixture that opens SDL.
struct OffscreenDrivers {
    OffscreenDrivers();
};

class OffscreenWorld {
public:
    explicit OffscreenWorld(engine::SdlRenderer::Settings settings = {});

    // Steps one frame (which draws) and reads its pixels.
    engine::SdlScreenshot Frame();
    // The screen pixel (origin lower left) of a world point.
    static void Pixel(const engine::World& world, engine::Vec2 worldPoint, int& x, int& y);

    engine::Node& SpriteAt(engine::Vec3 position, engine::Vec2 size, engine::Color color,
                           int sortingOrder = 0, float cornerRadius = 0);

private:
    OffscreenDrivers _drivers;
    TempFolder _folder;

public:
    engine::SdlPlatform platform;
    engine::Storage storage;
    engine::Prefs prefs;
    engine::World world;
    engine::SdlRenderer renderer;
    engine::Scene& scene;
};

// Whether a pixel is within `tolerance` of a colour on every channel but alpha.
bool Near(engine::SdlScreenshot::Rgba pixel, engine::Color color, int tolerance = 2);
std::string Describe(engine::SdlScreenshot::Rgba pixel);

}  // namespace kolbrisk::test
