// Dialogs and their shared backdrop: the slide in and out with their easings, play blocked while
// a dialog is open, one close per dialog, and the backdrop held by every open dialog.
#include "shell/BaseDialog.h"

#include <gtest/gtest.h>

#include "engine/AudioSource.h"
#include "engine/Easing.h"
#include "engine/Node.h"
#include "engine/RectTransform.h"
#include "shell/AudioController.h"
#include "shell/DialogBackdrop.h"
#include "shell/GameEngine.h"
#include "support/RootFixture.h"

namespace kolbrisk::shell {
namespace {

using engine::Ease;

// Drives real dialogs and one shared backdrop through simulated time, checking panel anchors,
// colours and flags between steps. Showing a dialog takes a hold on the backdrop, counted by
// ShowCount, and closing gives it back early enough for the fade to end with the slide. The fade
// takes 0.25 seconds and the standard dialog slides for 0.5, so the moments the tests pick fall
// before, between or after those points. Game play is blocked through the game engine that the
// root fixture provides.
class DialogTest : public ::testing::Test {
protected:
    DialogTest() {
        backdrop.showDuration = 0.25f;
        backdrop.visibleColor = {0, 0, 0, 0.6f};
    }

    // Anchors from 0 to 1 make the panel fill its parent, so a slideY of 1 moves it by one full
    // parent height. The node starts inactive, and Show has to activate it.
    BaseDialog& MakeDialog(const char* name, float showDuration) {
        engine::Node& node = canvas.CreateChild(name);
        auto& rect = node.AddComponent<engine::RectTransform>();
        rect.anchorMin = {0, 0};
        rect.anchorMax = {1, 1};
        auto& dialog = node.AddComponent<BaseDialog>();
        dialog.dialogBackdrop = &backdrop;
        dialog.showDuration = showDuration;
        dialog.slideY = 1;
        node.SetActive(false);
        return dialog;
    }

    static engine::Node& MakeCanvas(engine::Scene& scene) {
        engine::Node& node = scene.CreateRoot("Canvas");
        node.AddComponent<engine::Canvas>();
        return node;
    }

    static DialogBackdrop& MakeBackdrop(engine::Node& parent) {
        engine::Node& node = parent.CreateChild("Backdrop");
        auto& rect = node.AddComponent<engine::RectTransform>();
        rect.anchorMin = {0, 0};
        rect.anchorMax = {1, 1};
        node.AddComponent<engine::Image>();
        auto& backdrop = node.AddComponent<DialogBackdrop>();
        node.SetActive(false);
        return backdrop;
    }

    bool ClickPlaying() const { return fixture.audio.SourceOf("ClickUi").IsPlaying(); }

    // Members are initialised in the order declared, and these depend on it: the scene needs the
    // fixture, the canvas the scene, the backdrop the canvas, and the dialog both canvas and
    // backdrop. The constructor body sets the backdrop's duration and colour only after that.
    test::RootFixture fixture;
    engine::Scene& scene = fixture.h.world.CreateScene("Dialogs");
    engine::Node& canvas = MakeCanvas(scene);
    DialogBackdrop& backdrop = MakeBackdrop(canvas);
    BaseDialog& dialog = MakeDialog("Dialog", 0.5f);
    engine::RectTransform& rect = *dialog.node().GetComponent<engine::RectTransform>();
};

TEST_F(DialogTest, ShowSlidesUpFromBelowWithOutCubicAndBlocksPlay) {
    dialog.Show();
    EXPECT_TRUE(dialog.visible);
    EXPECT_TRUE(dialog.node().ActiveSelf());
    EXPECT_TRUE(fixture.gameEngine.GamePlayBlocked);
    // Checked before any frame is stepped: Show itself puts the panel one height below its resting
    // place.
    EXPECT_EQ(rect.anchorMin, (engine::Vec2{0, -1}));
    EXPECT_EQ(rect.anchorMax, (engine::Vec2{1, 0}));

    fixture.StepSeconds(0.25);
    // Half of the 0.5 second slide has passed. OutCubic gives 1 - 0.5³ = 0.875 there, so the lower
    // anchor is at -0.125 and the upper at 0.875.
    const float expected = -1 + engine::Evaluate(Ease::OutCubic, 0.5f);
    EXPECT_NEAR(rect.anchorMin.y, expected, 1e-4);
    EXPECT_NEAR(rect.anchorMax.y, 1 + expected, 1e-4);

    fixture.StepSeconds(0.25);
    EXPECT_EQ(rect.anchorMin, (engine::Vec2{0, 0}));
    EXPECT_EQ(rect.anchorMax, (engine::Vec2{1, 1}));
    EXPECT_TRUE(backdrop.node().ActiveSelf());
    EXPECT_EQ(backdrop.ShowCount(), 1);
}

TEST_F(DialogTest, CloseSlidesDownWithInCubicThenHidesAndUnblocksPlay) {
    dialog.Show();
    fixture.StepSeconds(0.5);
    dialog.Close();
    EXPECT_TRUE(ClickPlaying());
    EXPECT_TRUE(dialog.closing);

    fixture.StepSeconds(0.25);
    // InCubic starts slowly: halfway through it gives 0.5³ = 0.125, so the panel has moved down by
    // only an eighth of its height.
    EXPECT_NEAR(rect.anchorMin.y, -engine::Evaluate(Ease::InCubic, 0.5f), 1e-4);
    EXPECT_TRUE(dialog.visible);
    EXPECT_TRUE(fixture.gameEngine.GamePlayBlocked);

    // This makes 0.45 of the 0.5 seconds, so the dialog must still be visible.
    fixture.StepSeconds(0.2);
    EXPECT_TRUE(dialog.visible);
    // The close routine sees the finished slide within a frame or two of its end.
    fixture.StepUntil([&] { return !dialog.visible; }, 0.1);
    EXPECT_EQ(rect.anchorMin, (engine::Vec2{0, -1}));
    EXPECT_FALSE(dialog.visible);
    EXPECT_FALSE(dialog.node().ActiveSelf());
    EXPECT_FALSE(fixture.gameEngine.GamePlayBlocked);
    EXPECT_TRUE(dialog.closing);  // until the next Show
}

TEST_F(DialogTest, SecondCloseDuringTheFirstDoesNothing) {
    dialog.Show();
    fixture.StepSeconds(0.5);
    dialog.Close();
    // One frame lets the first close get under way, so the second call meets a running slide.
    fixture.h.Step();
    dialog.Close();
    fixture.StepUntil([&] { return !dialog.visible; });
    fixture.StepSeconds(0.5);
    // A second close routine would have released the backdrop twice and slid the panel further.
    EXPECT_EQ(backdrop.ShowCount(), 0);
    EXPECT_FALSE(backdrop.node().ActiveSelf());
    EXPECT_EQ(rect.anchorMin, (engine::Vec2{0, -1}));
}

TEST_F(DialogTest, SilentCloseClicksNot) {
    dialog.silentClose = true;
    dialog.Show();
    // No frame is stepped before the check because a click, where there is one, is started by
    // Close itself.
    dialog.Close();
    EXPECT_FALSE(ClickPlaying());
}

TEST_F(DialogTest, BackdropFadesOutTogetherWithTheSlide) {
    struct Case {
        float dialogDuration;
        double releasedAfter;  // seconds from the close until the backdrop is let go
    };
    // The hold is released after the dialog's duration less the backdrop's 0.25 seconds, and at
    // once when that is not positive: 0.75 - 0.25 = 0.5, while 0.2 and 0.25 give no wait.
    for (const Case c : {Case{0.2f, 0}, Case{0.25f, 0}, Case{0.75f, 0.5}}) {
        SCOPED_TRACE(c.dialogDuration);
        BaseDialog& d = MakeDialog("Timed", c.dialogDuration);
        d.Show();
        fixture.StepSeconds(1);
        d.Close();
        if (c.releasedAfter == 0) {
            // Without a wait the count drops inside Close, before another frame runs.
            EXPECT_EQ(backdrop.ShowCount(), 0);
        } else {
            // Looks 0.05 seconds before and after the expected release, which leaves room for
            // frame steps.
            fixture.StepSeconds(c.releasedAfter - 0.05);
            EXPECT_EQ(backdrop.ShowCount(), 1);
            fixture.StepSeconds(0.1);
            EXPECT_EQ(backdrop.ShowCount(), 0);
        }
        fixture.StepUntil([&] { return !d.visible; });
        // Longer than the 0.25 second fade, which outlasts the slide when the dialog takes only
        // 0.2 seconds.
        fixture.StepSeconds(0.3);
        EXPECT_FALSE(backdrop.node().ActiveSelf());
    }
}

TEST_F(DialogTest, TwoDialogsShareOneFadeInAndTheLastReleaseFadesOut) {
    BaseDialog& second = MakeDialog("Second", 0.5f);
    engine::Image& image = *backdrop.node().GetComponent<engine::Image>();
    dialog.Show();
    fixture.StepSeconds(0.5);
    EXPECT_EQ(image.color, backdrop.visibleColor);
    second.Show();
    EXPECT_EQ(image.color, backdrop.visibleColor);  // no second fade from invisible
    EXPECT_EQ(backdrop.ShowCount(), 2);

    // A tap on the backdrop closes the dialog shown last.
    backdrop.OnClick();
    EXPECT_TRUE(second.closing);
    EXPECT_FALSE(dialog.closing);
    fixture.StepUntil([&] { return !second.visible; });
    fixture.StepSeconds(0.5);
    EXPECT_TRUE(backdrop.node().ActiveSelf());
    EXPECT_EQ(image.color, backdrop.visibleColor);
    // The first dialog to finish closing already lets play go on.
    EXPECT_FALSE(fixture.gameEngine.GamePlayBlocked);

    // The backdrop remembers only the dialog shown last.
    backdrop.OnClick();
    // The dialog shown last was the second, already closed, so this tap has nothing to close and
    // must not fall back to the first.
    EXPECT_FALSE(dialog.closing);

    dialog.Close();
    // The release comes 0.25 seconds after the close and the fade takes 0.25 more, so the backdrop
    // is still active at 0.45 and gone shortly after 0.5.
    fixture.StepSeconds(0.45);
    EXPECT_TRUE(backdrop.node().ActiveSelf());
    fixture.StepUntil([&] { return !backdrop.node().ActiveSelf(); }, 0.1);
    EXPECT_EQ(image.color, backdrop.invisibleColor);
}

TEST_F(DialogTest, BackdropTapLeavesADialogThatIsNotCloseableThatWay) {
    dialog.closeableOnBackdrop = false;
    dialog.Show();
    // Taps otherwise set closing at once, so the flag can be checked without stepping.
    backdrop.OnClick();
    EXPECT_FALSE(dialog.closing);
}

TEST_F(DialogTest, DialogOpenedWhileTheBackdropFadesOutKeepsIt) {
    BaseDialog& second = MakeDialog("Second", 0.5f);
    dialog.Show();
    fixture.StepSeconds(0.5);
    dialog.Close();
    // The hold ended at 0.25 seconds and the fade would end at 0.5, so 0.35 lies inside the fade.
    fixture.StepSeconds(0.35);  // the backdrop is fading out
    ASSERT_EQ(backdrop.ShowCount(), 0);
    second.Show();
    // Runs well past the end of the interrupted fade, which would have deactivated the backdrop if
    // it had still been allowed to finish.
    fixture.StepSeconds(1);
    EXPECT_TRUE(backdrop.node().ActiveSelf());
    EXPECT_EQ(backdrop.node().GetComponent<engine::Image>()->color, backdrop.visibleColor);
    EXPECT_EQ(backdrop.ShowCount(), 1);
}

}  // namespace
}  // namespace kolbrisk::shell
