// The anchor, tween and colour helpers every animation uses, and a label that follows its
// button's tint.
#include <gtest/gtest.h>

#include <vector>

#include "engine/Button.h"
#include "engine/Node.h"
#include "engine/RectTransform.h"
#include "engine/Text.h"
#include "engine/Tweens.h"
#include "engine/headless/Harness.h"
#include "shell/ButtonColorToTextColor.h"
#include "shell/ColorExtensions.h"
#include "shell/RectTransformExtensions.h"
#include "shell/TweenExtensions.h"
#include "shell/Vector3Extensions.h"

namespace kolbrisk::shell {
namespace {

using engine::Vec2;

// Each reference is taken from the member above it, so the order of the declarations has to stay.
class InterfaceHelpersTest : public ::testing::Test {
protected:
    engine::Harness h;
    engine::Scene& scene = h.world.CreateScene("Root");
    engine::Node& canvas = scene.CreateRoot("Canvas");
    engine::Node& panel = canvas.CreateChild("Panel");
    engine::RectTransform& rect = panel.AddComponent<engine::RectTransform>();
};

TEST_F(InterfaceHelpersTest, AnchorTweensMoveByTheirOffsetFromWhereTheyStart) {
    rect.anchorMin = {0, -0.2f};
    rect.anchorMax = {1, 0.8f};
    DOAnchorMinBy(rect, {0, 0.2f}, 0.5);
    DOAnchorMaxBy(rect, {0, 0.2f}, 0.5);
    // Half a second is 30 frames at 60 per second; the extra one makes sure both tweens have
    // reached their end.
    h.Step(31);
    EXPECT_EQ(rect.anchorMin, (Vec2{0, 0}));
    EXPECT_EQ(rect.anchorMax, (Vec2{1, 1}));

    // Unlike the tweens, these helpers act at once. Both anchors shift by the same offset, so the
    // size of the panel relative to its parent is kept: x from 0 and 1 to -1 and 0.
    MoveAnchorsBy(rect, {-1, 0});
    EXPECT_EQ(rect.anchorMin, (Vec2{-1, 0}));
    EXPECT_EQ(rect.anchorMax, (Vec2{0, 1}));
    rect.anchoredPosition = {3, 4};
    MoveAnchoredPositionBy(rect, {1, -4});
    EXPECT_EQ(rect.anchoredPosition, (Vec2{4, 0}));
}

TEST_F(InterfaceHelpersTest, KillPlayingTweensStopsOnlyThePlayingOnesWithoutCompleting) {
    int completions = 0;
    // One handle for each state the helpers must tell apart: playing, paused below, finished after
    // a frame, and empty. The empty one shows that a default handle may sit in the list.
    std::vector<engine::Tween> tweens{
        engine::DOScale(panel, {2, 2, 1}, 1).OnComplete([&] { ++completions; }),
        engine::DOAnchorPos(rect, {10, 0}, 1).OnComplete([&] { ++completions; }),
        engine::DOFloat([] { return 0.0f; }, [](const float&) {}, 1, 0.01, &panel),
        engine::Tween{},
    };
    tweens[1].Pause();
    h.Step(2);  // the short tween has completed
    EXPECT_TRUE(IsActiveAndPlaying(tweens[0]));
    EXPECT_FALSE(IsActiveAndPlaying(tweens[1]));
    EXPECT_FALSE(IsActiveAndPlaying(tweens[2]));
    EXPECT_FALSE(IsActiveAndPlaying(tweens[3]));

    KillPlayingTweens(tweens);
    EXPECT_FALSE(tweens[0].IsActive());
    EXPECT_TRUE(tweens[1].IsActive());  // paused: not playing, left alone
    // 90 frames are 1.5 seconds, longer than either one-second tween, so a killed tween that was
    // still running would have completed by now.
    h.Step(90);
    EXPECT_EQ(completions, 0);
    // Short of the target, so the kill left the scale where it was and did not jump to the end.
    EXPECT_LT(panel.localScale.x, 2);
}

TEST(ValueHelpersTest, CopiesKeepWhatTheyDoNotSet) {
    EXPECT_EQ(CopyWithAlpha({0.1f, 0.2f, 0.3f, 1}, 0), (engine::Color{0.1f, 0.2f, 0.3f, 0}));
    EXPECT_EQ(CopyWithXY({1, 2, 3}, {7, 8}), (engine::Vec3{7, 8, 3}));
}

TEST_F(InterfaceHelpersTest, LabelTakesTheButtonsTint) {
    auto& image = panel.AddComponent<engine::Image>();
    image.color = {0.2f, 0.4f, 0.9f, 1};  // the face, which the label must not take
    auto& button = panel.AddComponent<engine::Button>();
    engine::Node& label = panel.CreateChild("Label");
    auto& text = label.AddComponent<engine::Text>();
    text.color = {1, 1, 1, 1};
    label.AddComponent<ButtonColorToTextColor>().buttonImage = &image;

    h.Step();
    // Still white beside a blue face: the label follows the button's tint, not the image's own
    // colour.
    EXPECT_EQ(text.color, (engine::Color{1, 1, 1, 1}));
    button.interactable = false;
    h.Step();
    // The tint multiplies the label's own colour, and white times the disabled colour is the
    // disabled colour itself.
    EXPECT_EQ(text.color, button.disabledColor);
    button.interactable = true;
    h.Step();
    EXPECT_EQ(text.color, (engine::Color{1, 1, 1, 1}));

    // A colour the label is given while its button is disabled is its own, dimmed until the
    // button can be pressed again.
    button.interactable = false;
    h.Step();
    // Black times the tint stays black, so only the alpha shows the dimming. The component must
    // take this as the new own colour and not overwrite it with the white it had before.
    text.color = {0, 0, 0, 1};
    h.Step();
    EXPECT_EQ(text.color, (engine::Color{0, 0, 0, button.disabledColor.a}));
    button.interactable = true;
    h.Step();
    // Back to the black set while disabled, at full alpha, and not to the earlier white.
    EXPECT_EQ(text.color, (engine::Color{0, 0, 0, 1}));
}

}  // namespace
}  // namespace kolbrisk::shell
