// A small scene with every kind of item the renderer draws: rounded sprites in depth order, a
// translucent sprite, world texts, and a canvas with a rounded button and multi-line text. The
// points it names are where tests look for its colours.
#pragma once

#include "engine/Math.h"
#include "engine/Scene.h"

namespace kolbrisk::test {

struct TestScene {
    static constexpr engine::Color RED{0.85f, 0.2f, 0.2f, 1};
    static constexpr engine::Color GREEN{0.2f, 0.7f, 0.3f, 1};
    static constexpr engine::Color BLUE{0.2f, 0.4f, 0.9f, 1};
    static constexpr engine::Color BAR{0.95f, 0.6f, 0.1f, 1};

    // World points.
    static constexpr engine::Vec2 RED_CENTRE{-1.2f, 2.5f};
    static constexpr engine::Vec2 GREEN_ONLY{0.4f, 2.5f};  // green, in front of blue
    static constexpr engine::Vec2 BLUE_ONLY{1.6f, 2.5f};
    static constexpr engine::Vec2 EMPTY{-2.2f, -4.5f};  // nothing drawn there
    // Canvas units (the canvas matches a 480 x 854 screen one to one).
    static constexpr engine::Rect BAR_RECT{0, 774, 480, 80};
    static constexpr engine::Rect BUTTON_RECT{140, 40, 200, 70};

    static void Build(engine::Scene& scene);
};

}  // namespace kolbrisk::test
