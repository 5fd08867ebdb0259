// The normalised safe area on tall and wide screens, with and without a notch, the panels kept
// inside it, and the drag threshold scaled to the screen density.
#include "shell/ScreenSafeArea.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/InterfaceInput.h"
#include "engine/Node.h"
#include "engine/RectTransform.h"
#include "engine/headless/Harness.h"
#include "shell/DragThresholdRecalculator.h"
#include "shell/SafeAreaAdjuster.h"

namespace kolbrisk::shell {
namespace {

using engine::Rect;
using engine::Vec2;

// Used as a coordinate that no comparison can accept, to make a reported area unusable.
constexpr float NaN = std::numeric_limits<float>::quiet_NaN();

// One screen with its expected result. Areas are in pixels, min and max in fractions of the
// screen; the last two are not compared when valid is false.
struct SafeAreaCase {
    const char* name;
    int width;
    int height;
    std::optional<Rect> deviceArea;  // what the device reports; none: the whole screen
    bool override;                   // the scene's SafeArea instead of the device's
    Rect sceneArea;
    bool valid;
    Vec2 min;
    Vec2 max;
};

class SafeAreaTest : public ::testing::TestWithParam<SafeAreaCase> {
protected:
    // Builds the safe area and two panels (full screen, already inside) on the case's screen.
    void Build(const SafeAreaCase& c) {
        // The screen and its safe area are set before the scene is created, so that its components
        // find them when they start.
        h.platform.SetScreen(c.width, c.height);
        if (c.deviceArea) {
            h.platform.SetSafeAreaOverride(*c.deviceArea);
        }
        // The pointers are filled while the scene is built, so they are null until CreateScene
        // below has run.
        h.world.RegisterScene("Root", [&](engine::Scene& scene) {
            safeArea = &scene.CreateRoot("ScreenSafeArea").AddComponent<ScreenSafeArea>();
            safeArea->Override = c.override;
            safeArea->SafeArea = c.sceneArea;
            engine::Node& canvas = scene.CreateRoot("Canvas");
            canvas.AddComponent<engine::Canvas>();
            full = &Panel(canvas, "Full", {0, 0}, {1, 1});
            inner = &Panel(canvas, "Inner", {0.2f, 0.3f}, {0.8f, 0.7f});
        });
        h.world.CreateScene("Root");
    }

    // Adds a panel with the given anchors and a SafeAreaAdjuster, which may then move them. The
    // returned rect belongs to the scene.
    static engine::RectTransform& Panel(engine::Node& parent, const char* name, Vec2 min,
                                        Vec2 max) {
        engine::Node& node = parent.CreateChild(name);
        auto& rect = node.AddComponent<engine::RectTransform>();
        rect.anchorMin = min;
        rect.anchorMax = max;
        node.AddComponent<SafeAreaAdjuster>();
        return rect;
    }

    engine::Harness h;
    ScreenSafeArea* safeArea = nullptr;
    engine::RectTransform* full = nullptr;
    engine::RectTransform* inner = nullptr;
};

// The expected fractions are rounded to seven decimals, so exact equality would be too strict.
void ExpectNear(Vec2 actual, Vec2 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-5);
    EXPECT_NEAR(actual.y, expected.y, 1e-5);
}

TEST_P(SafeAreaTest, FractionsOfTheScreenAndPanelsKeptInside) {
    const SafeAreaCase& c = GetParam();
    Build(c);
    ASSERT_EQ(safeArea->Valid, c.valid);
    // Without a usable area the full-screen panel has to keep its anchors at 0 and 1 and not take
    // over bad numbers.
    if (!c.valid) {
        ExpectNear(full->anchorMin, {0, 0});
        ExpectNear(full->anchorMax, {1, 1});
        return;
    }
    ExpectNear(safeArea->Min, c.min);
    ExpectNear(safeArea->Max, c.max);
    ExpectNear(full->anchorMin, c.min);
    ExpectNear(full->anchorMax, c.max);
    // The inner panel lies within the safe area of every valid case, so its anchors must not move:
    // panels are limited to the area, not scaled into it.
    ExpectNear(inner->anchorMin, {0.2f, 0.3f});
    ExpectNear(inner->anchorMax, {0.8f, 0.7f});
}

// Fractions are the edges divided by the screen size. With the notch on the tall screen, y runs
// from 100 / 2400 = 0.0416667 to (100 + 2200) / 2400 = 0.9583333; on the wide one, x runs from 120
// / 2400 = 0.05 to (120 + 2160) / 2400 = 0.95. The override case expects the same result from the
// scene's area as from the device's.
INSTANTIATE_TEST_SUITE_P(
    Screens, SafeAreaTest,
    ::testing::Values(
        SafeAreaCase{"TallWithoutNotch", 1080, 2400, {}, false, {}, true, {0, 0}, {1, 1}},
        SafeAreaCase{"TallWithNotch",
                     1080,
                     2400,
                     Rect{0, 100, 1080, 2200},
                     false,
                     {},
                     true,
                     {0, 0.0416667f},
                     {1, 0.9583333f}},
        SafeAreaCase{"WideWithNotchAtTheSide",
                     2400,
                     1080,
                     Rect{120, 0, 2160, 1080},
                     false,
                     {},
                     true,
                     {0.05f, 0},
                     {0.95f, 1}},
        SafeAreaCase{"SceneOverrideOnAPlainDevice",
                     1080,
                     2400,
                     {},
                     true,
                     Rect{0, 100, 1080, 2200},
                     true,
                     {0, 0.0416667f},
                     {1, 0.9583333f}},
        SafeAreaCase{
            "NoUsableArea", 1080, 2400, Rect{0, NaN, 1080, 2200}, false, {}, false, {}, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(DragThresholdTest, GrowsWithDensityAndNeverShrinks) {
    struct Case {
        int threshold;
        float dpi;
        int expected;
    };
    // The results fit threshold * dpi / 160 with the fraction dropped: 10 at 480 gives 30, 10 at
    // 200 gives 12.5 and so 12, 5 at 441 gives 13.78 and so 13. At 120 it would be 7.5, and the
    // threshold stays at 10.
    for (const Case c : {Case{10, 480, 30}, Case{10, 120, 10}, Case{10, 160, 10}, Case{10, 200, 12},
                         Case{5, 441, 13}}) {
        EXPECT_EQ(DragThresholdRecalculator::Recalculated(c.threshold, c.dpi), c.expected)
            << c.threshold << " at " << c.dpi << " dpi";
    }
}

TEST(DragThresholdTest, SetsTheInterfaceThresholdOnceWhenItsSceneStarts) {
    engine::Harness h;
    // The platform is replaced before the scene is created, so the component starts with the
    // density of 480.
    h.platform = engine::HeadlessPlatform(480, 854, 480);
    engine::InterfaceInput& input = h.world.interfaceInput();
    input.dragThreshold = 10;
    h.world.CreateScene("Root").CreateRoot("Drag").AddComponent<DragThresholdRecalculator>();
    // Three frames, to catch a threshold scaled again in each: that would go from 10 to 30, 90 and
    // 270 instead of staying at 30.
    h.Step(3);
    EXPECT_EQ(input.dragThreshold, 30);
}

}  // namespace
}  // namespace kolbrisk::shell
