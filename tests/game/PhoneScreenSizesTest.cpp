// The game and replay screens on phones, measured in the CSS pixels a browser lays a phone's
// page out in: every button and slider at least 48 x 48, every text at least 12 high.
#include <gtest/gtest.h>

#include "engine/Camera.h"
#include "engine/Node.h"
#include "engine/RectTransform.h"
#include "engine/Scene.h"
#include "engine/World.h"
#include "engine/headless/Harness.h"
#include "game/ReplayController.h"
#include "rules/Grid.h"
#include "scenes/GameSettings.h"
#include "scenes/ReplayScene.h"
#include "support/FingerSizes.h"
#include "support/GameScreenFixture.h"

namespace kolbrisk::test {
namespace {

TEST(PhoneScreenSizesTest, ButtonsAndTextsOfThePlayingScreenAreLargeEnoughForAFinger) {
    for (const Phone& phone : PHONES) {
        SCOPED_TRACE(phone.name);
        GameScreenFixture f({phone.PixelWidth(), phone.PixelHeight()});
        f.Show();
        f.root.StepSeconds(2);
        ASSERT_TRUE(f.WaitingForMove());
        const float canvasScale = f.s->canvas->ScaleFactor();
        const float pixelsPerUnit = f.root.h.world.camera().PixelsPerUnit();
        FingerSizes found;
        MeasureFingerSizes(f.s->canvas->node(), canvasScale, pixelsPerUnit, phone.scale, found);
        MeasureFingerSizes(f.s->grid->node(), canvasScale, pixelsPerUnit, phone.scale, found);
        EXPECT_GE(found.buttons, 2) << "the hint and menu buttons";
        EXPECT_GT(found.texts, 10) << "the header and the tiles' numbers";
        EXPECT_EQ(found.failures, "");
    }
}

TEST(PhoneScreenSizesTest, TheReplayControlsAndTextsAreLargeEnoughForAFinger) {
    for (const Phone& phone : PHONES) {
        SCOPED_TRACE(phone.name);
        engine::Harness h;
        h.platform.SetScreen(phone.PixelWidth(), phone.PixelHeight());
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
        FingerSizes found;
        MeasureFingerSizes(canvasNode, canvasNode.GetComponent<engine::Canvas>()->ScaleFactor(),
                           h.world.camera().PixelsPerUnit(), phone.scale, found);
        EXPECT_GE(found.buttons, 7) << "EXPORT, the five controls and the scrubber";
        EXPECT_GE(found.texts, 8);
        EXPECT_EQ(found.failures, "");
    }
}

}  // namespace
}  // namespace kolbrisk::test
