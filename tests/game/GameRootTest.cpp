// The screen-wide slide root: it waits 1.1 screen widths to the right, slides in decelerating
// and out accelerating, and a slide that stops another half-way still ends in its place.
#include "game/GameRoot.h"

#include <gtest/gtest.h>

#include "engine/Node.h"
#include "engine/World.h"
#include "engine/headless/Harness.h"

namespace kolbrisk::game {
namespace {

TEST(GameRootTest, WaitsOffScreenSlidesInAndOutAndEndsInPlaceWhenInterrupted) {
    engine::Harness h;  // 1/60 s frames
    engine::Node& node = h.world.CreateScene("Game").CreateRoot("GameRoot");
    node.localPosition.x = 0.5f;
    GameRoot& root = node.AddComponent<GameRoot>();
    const engine::Camera& camera = h.world.camera();
    const float slide = 2 * 1.1f * camera.halfHeight * camera.Aspect();
    ASSERT_GT(slide, 0);
    EXPECT_FLOAT_EQ(root.SlideX(), slide);
    EXPECT_FLOAT_EQ(node.localPosition.x, 0.5f + slide);

    root.Show();
    h.Step(15);  // a quarter second: OutCubic has covered 7/8 of the way
    EXPECT_NEAR(node.localPosition.x, 0.5f + slide / 8, slide * 0.01f);
    h.Step(16);
    EXPECT_FLOAT_EQ(node.localPosition.x, 0.5f);

    root.Hide();
    h.Step(15);  // InCubic: 1/8 of the way
    EXPECT_NEAR(node.localPosition.x, 0.5f + slide / 8, slide * 0.01f);
    root.Show();  // turned back half-way
    h.Step(31);
    EXPECT_FLOAT_EQ(node.localPosition.x, 0.5f);
}

}  // namespace
}  // namespace kolbrisk::game
