// The main menu on phones, in CSS pixels: PLAY, Daily, Settings and About at least 48 x 48,
// and every text at least 12 high.
#include <gtest/gtest.h>

#include "MenuFixture.h"
#include "engine/Camera.h"
#include "engine/RectTransform.h"
#include "engine/World.h"
#include "support/FingerSizes.h"

namespace kolbrisk::shell {
namespace {

TEST(MainMenuSizesTest, ButtonsAndTextsAreLargeEnoughForAFinger) {
    for (const test::Phone& phone : test::PHONES) {
        SCOPED_TRACE(phone.name);
        MenuFixture m;
        m.f.h.platform.SetScreen(phone.PixelWidth(), phone.PixelHeight());
        m.OpenMenu();
        m.f.StepSeconds(4);  // PLAY has grown in
        const engine::Node& canvasNode = m.Find("Canvas");
        test::FingerSizes found;
        test::MeasureFingerSizes(canvasNode,
                                 canvasNode.GetComponent<engine::Canvas>()->ScaleFactor(),
                                 m.f.h.world.camera().PixelsPerUnit(), phone.scale, found);
        EXPECT_GE(found.buttons, 4) << "PLAY, Daily, Settings and About";
        EXPECT_EQ(found.failures, "");
    }
}

}  // namespace
}  // namespace kolbrisk::shell
