// The advance backdrop: hidden until shown, grows in, keeps turning, and shrinks away.
#include <gtest/gtest.h>

#include "engine/Node.h"
#include "engine/Sprite.h"
#include "engine/headless/Harness.h"
#include "game/AdvanceBackground.h"

namespace kolbrisk::game {
namespace {

// Steps a headless world frame by frame to check how the backdrop's root node and its sprite child
// share the work. The root's active flag tells whether the backdrop is shown, while the child
// carries the scale and the turn. Showing starts from scale 0, and hiding must shrink the child
// before the root is switched off.
TEST(AdvanceBackgroundTest, GrowsInSpinsOnAndShrinksAway) {
    engine::Harness h;
    engine::Node& root = h.world.CreateScene("Game").CreateRoot("AdvanceBackground");
    engine::Node& child = root.CreateChild("Background1");
    auto& sprite = child.AddComponent<engine::Sprite>();
    auto& background = root.AddComponent<AdvanceBackground>();
    EXPECT_EQ(&background.backgroundSprite(), &sprite);
    EXPECT_FALSE(root.ActiveSelf());

    background.ShowAnimation();
    EXPECT_TRUE(root.ActiveSelf());
    EXPECT_FLOAT_EQ(child.localScale.x, 0);
    h.Step(31);
    EXPECT_FLOAT_EQ(child.localScale.x, 1);
    EXPECT_FLOAT_EQ(child.localScale.z, 1);

    // A quarter turn every 3 s, going on past each turn without turning back.
    h.Step(240);  // about 4.5 s in all
    // 271 frames are about 4.5 s, so at 30 degrees a second the turn is near 135; the 1.5 degrees
    // allowed are worth three frames.
    EXPECT_NEAR(child.rotation, 4.5f / 3 * 90, 1.5f);

    engine::RoutineHandle hiding = background.Hide();
    h.Step(5);
    EXPECT_TRUE(root.ActiveSelf());
    ASSERT_TRUE(h.StepUntil([&] { return !hiding.IsRunning(); }, 30));
    EXPECT_FLOAT_EQ(child.localScale.x, 0);
    EXPECT_FALSE(root.ActiveSelf());
    // Taken once hiding has ended, so a turn still running would show within the next 60 frames.
    const float stopped = child.rotation;
    h.Step(60);
    EXPECT_FLOAT_EQ(child.rotation, stopped);
}

TEST(AdvanceBackgroundTest, MakesItsSpriteWhenTheSceneHasNone) {
    engine::Harness h;
    engine::Node& root = h.world.CreateScene("Game").CreateRoot("AdvanceBackground");
    auto& background = root.AddComponent<AdvanceBackground>();
    ASSERT_NE(root.FindChild("Background1"), nullptr);
    EXPECT_EQ(&background.backgroundSprite().node(), root.FindChild("Background1"));
}

}  // namespace
}  // namespace kolbrisk::game
