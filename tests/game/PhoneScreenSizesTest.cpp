// The game and replay screens on phones, measured in the CSS pixels a browser lays a phone's
// page out in: every button and slider the player can press is at least 48 x 48 and every text
// drawn at least 12 high, on the smallest phone the game is made for and on two of today's (each
// with its notch and home bar taken off).
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/Button.h"
#include "engine/Camera.h"
#include "engine/Node.h"
#include "engine/RectTransform.h"
#include "engine/Scene.h"
#include "engine/Slider.h"
#include "engine/headless/Harness.h"
#include "game/ReplayController.h"
#include "scenes/GameSettings.h"
#include "scenes/ReplayScene.h"
#include "engine/Text.h"
#include "engine/World.h"
#include "rules/Grid.h"
#include "support/GameScreenFixture.h"

namespace kolbrisk::test {
namespace {

constexpr float MIN_CONTROL_CSS = 48;
constexpr float MIN_TEXT_CSS = 12;

struct Phone {
    const char* name;
    int cssWidth;
    int cssHeight;  // the safe area's
    float scale;    // device pixels per CSS pixel
};

struct Findings {
    std::string failures;
    int buttons = 0;
    int texts = 0;
};

void Walk(const engine::Node& node, float canvasScale, float pixelsPerUnit, float dpr,
          Findings& found) {
    if (!node.ActiveSelf()) {
        return;
    }
    const auto* rect = node.GetComponent<engine::RectTransform>();
    if (rect && (node.GetComponent<engine::Button>() || node.GetComponent<engine::Slider>())) {
        const engine::Rect r = rect->DrawnRect();
        const float w = r.width * canvasScale / dpr;
        const float h = r.height * canvasScale / dpr;
        ++found.buttons;
        if (w < MIN_CONTROL_CSS - 0.01f || h < MIN_CONTROL_CSS - 0.01f) {
            found.failures += "button " + node.name + " " + std::to_string(w) + " x " +
                              std::to_string(h) + "\n";
        }
    }
    if (const auto* text = node.GetComponent<engine::Text>();
        text && text->visible && text->enabled && !text->text.empty()) {
        const float px = rect ? text->fontSize * canvasScale * rect->DrawnScale().y / dpr
                              : std::fabs(text->fontSize * node.WorldScale().y) * pixelsPerUnit / dpr;
        ++found.texts;
        if (px < MIN_TEXT_CSS - 0.01f) {
            found.failures += "text " + node.name + " \"" + text->text + "\" " +
                              std::to_string(px) + "\n";
        }
    }
    for (const auto& child : node.Children()) {
        Walk(*child, canvasScale, pixelsPerUnit, dpr, found);
    }
}

const Phone PHONES[] = {{"360 x 640", 360, 640, 3},
                        {"360 x 780 less its notch", 360, 702, 3},
                        {"412 x 915 less its notch", 412, 859, 2.625f}};

TEST(PhoneScreenSizesTest, ButtonsAndTextsOfThePlayingScreenAreLargeEnoughForAFinger) {
    for (const Phone& phone : PHONES) {
        SCOPED_TRACE(phone.name);
        GameScreenFixture f({static_cast<int>(std::lround(phone.cssWidth * phone.scale)),
                             static_cast<int>(std::lround(phone.cssHeight * phone.scale))});
        f.Show();
        f.root.StepSeconds(2);
        ASSERT_TRUE(f.WaitingForMove());
        const float canvasScale = f.s->canvas->ScaleFactor();
        const float pixelsPerUnit = f.root.h.world.camera().PixelsPerUnit();
        Findings found;
        for (const auto& root : f.s->canvas->node().Children()) {
            Walk(*root, canvasScale, pixelsPerUnit, phone.scale, found);
        }
        for (const auto& root : f.s->grid->node().Children()) {
            Walk(*root, canvasScale, pixelsPerUnit, phone.scale, found);
        }
        EXPECT_GE(found.buttons, 2) << "the hint and menu buttons";
        EXPECT_GT(found.texts, 10) << "the header and the tiles' numbers";
        EXPECT_EQ(found.failures, "");
    }
}

TEST(PhoneScreenSizesTest, TheReplayControlsAndTextsAreLargeEnoughForAFinger) {
    for (const Phone& phone : PHONES) {
        SCOPED_TRACE(phone.name);
        engine::Harness h;
        h.platform.SetScreen(static_cast<int>(std::lround(phone.cssWidth * phone.scale)),
                             static_cast<int>(std::lround(phone.cssHeight * phone.scale)));
        h.world.camera().halfHeight = 7;
        h.world.RegisterScene("Replay", [](engine::Scene& scene) {
            scenes::BuildReplayScene(scene, scenes::GameSettings{});
        });
        h.world.CreateScene("Replay");
        h.Step(2);
        game::ReplayController& replay = *scenes::FindReplayController(h.world);
        replay.Load(5, {{23, 19}, {28, 4}});
        h.Step(2);
        const engine::Node& canvasNode = *h.world.Find("Replay")->FindChild("Canvas");
        const float canvasScale = canvasNode.GetComponent<engine::Canvas>()->ScaleFactor();
        Findings found;
        Walk(canvasNode, canvasScale, h.world.camera().PixelsPerUnit(), phone.scale, found);
        EXPECT_GE(found.buttons, 7) << "EXPORT, the five controls and the scrubber";
        EXPECT_GE(found.texts, 8);
        EXPECT_EQ(found.failures, "");
    }
}

}  // namespace
}  // namespace kolbrisk::test
