// The main menu: its start-up presentation and the shorter one on the way back from a game, its
// side of the hand-over, the buttons with their shared lock, and the back key.
#include "shell/MainMenuController.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "MenuFixture.h"
#include "engine/ColorMeasure.h"
#include "engine/Easing.h"
#include "engine/RectTransform.h"
#include "engine/Text.h"
#include "shell/AboutPanel.h"
#include "shell/AdConsentDialog.h"
#include "shell/AskForRateDialog.h"
#include "shell/GameEngine.h"
#include "shell/Gdpr.h"
#include "shell/PlayButton.h"
#include "shell/ScenesManager.h"
#include "shell/SettingsDialog.h"
#include "shell/TweenExtensions.h"
#include "support/EasedAt.h"

namespace kolbrisk::shell {
namespace {

using engine::Ease;
using engine::Vec2;

class MainMenuTest : public ::testing::Test {
protected:
    engine::RectTransform& Rect(const std::string& name) const {
        return *menu.Find(name).GetComponent<engine::RectTransform>();
    }
    // Steps until the menu has been loaded and shown, before any presentation time has run.
    void LoadMenu() {
        // The controller is null until the scene is loaded, so it is tested first. Stopping on the
        // first unblocked frame lets the tests count their times from the start of the
        // presentation.
        menu.f.StepUntil([&] { return menu.controller && !menu.f.scenesManager.Blocked(); });
    }

    MenuFixture menu;
};

TEST_F(MainMenuTest, FirstMenuOfTheRunFadesTheLogoInFromTheMiddleThenBringsTheButtons) {
    LoadMenu();
    engine::RectTransform& logo = Rect("Logo");
    engine::Text& title = *menu.Find("Logo").GetComponent<engine::Text>();
    const Vec2 place{0, -250};
    // Half the parent's height less half the logo's CanvasRect height, negated because the logo
    // hangs from the top: heights of 800 and 200 would give -300.
    const float centred = -(logo.ParentRect().height / 2 - logo.CanvasRect().height / 2);
    EXPECT_TRUE(logo.node().ActiveSelf());
    EXPECT_FLOAT_EQ(logo.anchoredPosition.y, centred);
    EXPECT_TRUE(test::EasedAt(title.color.a, 0, 1, 1, Ease::InCubic, 0));
    EXPECT_FALSE(menu.Find("Buttons").ActiveSelf());
    EXPECT_FALSE(menu.Find("PlayButton").ActiveSelf());

    menu.f.StepSeconds(0.5);
    // InCubic halfway through its second gives 0.5 cubed, an alpha of 0.125.
    EXPECT_TRUE(test::EasedAt(title.color.a, 0, 1, 1, Ease::InCubic, 0.5));
    EXPECT_FLOAT_EQ(logo.anchoredPosition.y, centred);  // the rise waits 0.8 s
    menu.f.StepSeconds(0.8);
    // 1.3 seconds have passed and the rise began at 0.8, so it is 0.5 seconds in; OutCubic has
    // then covered 0.875 of the way.
    EXPECT_TRUE(test::EasedAt(logo.anchoredPosition.y, centred, place.y, 1, Ease::OutCubic, 0.5));
    EXPECT_FALSE(menu.Find("Buttons").ActiveSelf());  // 1.3 s: still the logo's moment

    // This brings the total to 1.55 seconds, just past the 1.5 at which the buttons appear.
    menu.f.StepSeconds(0.25);
    EXPECT_TRUE(menu.Find("Buttons").ActiveSelf());
    EXPECT_TRUE(menu.Find("PlayButton").ActiveSelf());
    // At 2.15 seconds the fade, done at 1.0, and the rise, done at 1.8, must both rest exactly on
    // their end values.
    menu.f.StepSeconds(0.6);
    EXPECT_EQ(logo.anchoredPosition, place);
    EXPECT_EQ(title.color.a, 1);
}

TEST_F(MainMenuTest, PlayButtonGrowsInThenPulsesWithoutEnd) {
    menu.OpenMenu();
    engine::Node& play = menu.Find("PlayButton");
    PlayButton& button = *play.GetComponent<PlayButton>();
    EXPECT_LT(play.localScale.x, 0.3f);
    menu.f.StepSeconds(1.9);
    EXPECT_GT(play.localScale.x, 0.9f);
    menu.f.StepSeconds(0.2);
    // The pulse is the last of three tweens and is there only once the grow-in is over, so the
    // count is asserted before back() is taken.
    ASSERT_EQ(button.ShowTweens().size(), 3u);
    const engine::Tween pulse = button.ShowTweens().back();
    EXPECT_TRUE(IsActiveAndPlaying(pulse));
    float largest = 0;
    // Eight seconds, frame by frame: the scale has to stay between 1 and 1.1, with a small margin
    // for rounding. The largest value seen then proves that it really swings and does not just
    // rest at 1.
    for (int frame = 0; frame < 60 * 8; ++frame) {
        menu.f.h.Step();
        largest = std::max(largest, play.localScale.x);
        ASSERT_GE(play.localScale.x, 1 - 1e-4);
        ASSERT_LE(play.localScale.x, 1.1f + 1e-4);
    }
    EXPECT_GT(largest, 1.09f);
    EXPECT_TRUE(IsActiveAndPlaying(pulse));
}

TEST_F(MainMenuTest, ComingBackFromTheGameDropsTheLogoInWithoutThePresentation) {
    menu.OpenMenu();
    menu.ComeBackFromTheGame();
    engine::RectTransform& logo = Rect("Logo");
    EXPECT_TRUE(menu.Find("Buttons").ActiveSelf());  // at once, no 1.5 s presentation
    EXPECT_TRUE(menu.Find("PlayButton").ActiveSelf());
    // Moved up by slideYBy at once, coming down over half a second; the buttons the other way.
    EXPECT_TRUE(test::EasedAt(logo.anchorMin.y, 1.5f, 1, 0.5, Ease::OutCubic, 0));
    // The buttons start 0.3 below their place, at -0.24, and rise to 0.06 while the logo comes
    // down from 1.5 to 1.
    EXPECT_TRUE(
        test::EasedAt(Rect("Buttons").anchorMin.y, 0.06f - 0.3f, 0.06f, 0.5, Ease::OutCubic, 0));
    menu.f.StepSeconds(0.55);
    EXPECT_FLOAT_EQ(logo.anchorMin.y, 1);
    EXPECT_FLOAT_EQ(Rect("Buttons").anchorMin.y, 0.06f);
}

TEST_F(MainMenuTest, HidingSendsEverythingAwayAndAllowsTheNextSceneAfterAQuarterSecond) {
    menu.OpenMenu();
    menu.f.StepSeconds(3);  // the pulse runs
    auto context = std::make_shared<HideSceneContext>();
    // Called directly, without the scenes manager, so the flags in the context change only through
    // the controller and their timing can be read step by step.
    menu.controller->HideScene(SceneName::Game, context);
    PlayButton& play = *menu.Find("PlayButton").GetComponent<PlayButton>();
    EXPECT_TRUE(play.Hiding());
    // The pulse and the hiding both drive the button's scale, so a show tween left playing would
    // work against the hiding.
    for (const engine::Tween& tween : play.ShowTweens()) {
        EXPECT_FALSE(IsActiveAndPlaying(tween));
    }
    // The flags come in two stages: the next scene may show between 0.2 and 0.3 seconds, while
    // this one may be unloaded only between 0.7 and 0.8, when its own animations are done.
    menu.f.StepSeconds(0.2);
    EXPECT_FALSE(context->CanShowNextScene);
    menu.f.StepSeconds(0.1);
    EXPECT_TRUE(context->CanShowNextScene);
    EXPECT_FALSE(context->CanUnloadScene);
    menu.f.StepSeconds(0.4);
    EXPECT_FALSE(context->CanUnloadScene);
    menu.f.StepSeconds(0.1);
    EXPECT_TRUE(context->CanUnloadScene);
    EXPECT_FLOAT_EQ(Rect("Logo").anchorMin.y, 1.5f);
    EXPECT_FLOAT_EQ(Rect("Buttons").anchorMin.y, 0.06f - 0.3f);
    // The play button leaves by growing to double size while it fades out.
    EXPECT_EQ(menu.Find("PlayButton").localScale.x, 2);
    EXPECT_EQ(menu.Find("PlayButton").GetComponent<engine::Image>()->color.a, 0);
}

// A returning player need not sit through the presentation: the first tap shows Play at once,
// ready, and starts nothing, whether Play was still hidden or half faded in where it landed.
TEST(MainMenuArrivalTest, ATapShowsPlayReadyAndStartsNothing) {
    for (const double tapAt : {0.5, 1.6}) {
        SCOPED_TRACE(tapAt);
        MenuFixture run;
        run.f.StepUntil([&] { return run.controller && !run.f.scenesManager.Blocked(); });
        run.f.StepSeconds(tapAt);
        PlayButton& play = *run.Find("PlayButton").GetComponent<PlayButton>();
        ASSERT_FALSE(play.Ready());
        run.Tap("PlayButton");
        EXPECT_TRUE(play.Ready());
        EXPECT_EQ(run.Find("PlayButton").GetComponent<engine::Image>()->color.a, 1);
        EXPECT_GE(run.Find("PlayButton").localScale.x, 1);
        EXPECT_EQ(run.Find("Logo").GetComponent<engine::Text>()->color.a, 1);
        EXPECT_EQ(run.Find("Logo").GetComponent<engine::RectTransform>()->anchoredPosition,
                  (Vec2{0, -250}));
        if (tapAt < MainMenuController::STARTUP_PRESENTATION_SECONDS) {
            // The row had not come yet: it comes in place.
            EXPECT_FLOAT_EQ(
                run.Find("Buttons").GetComponent<engine::RectTransform>()->anchorMin.y, 0.06f);
        }
        run.f.StepSeconds(0.6);
        EXPECT_TRUE(run.f.Calls().empty()) << "the tap that showed Play started a game";
        run.Tap("PlayButton");
        run.f.StepUntil([&] { return !run.f.scenesManager.Blocked(); });
        EXPECT_EQ(run.f.Calls(), (std::vector<std::string>{"Game.ShowScene(MainMenu)"}));
    }
}

// Late in its fade Play is plainly there: a tap on it plays.
TEST(MainMenuArrivalTest, ATapOnAPlayMostlyFadedInStartsTheGame) {
    MenuFixture run;
    run.f.StepUntil([&] { return run.controller && !run.f.scenesManager.Blocked(); });
    run.f.StepSeconds(3.3);
    ASSERT_FALSE(run.Find("PlayButton").GetComponent<PlayButton>()->Ready());
    run.Tap("PlayButton");
    run.f.StepUntil([&] { return !run.f.scenesManager.Blocked(); });
    EXPECT_EQ(run.f.Calls(), (std::vector<std::string>{"Game.ShowScene(MainMenu)"}));
}

TEST_F(MainMenuTest, PlayButtonStartsTheGameOnceAndLocksTheOtherButtonsForHalfASecond) {
    menu.OpenMenu();
    menu.f.StepSeconds(2);  // Play fully shown
    menu.Tap("PlayButton");
    menu.Tap("PlayButton");
    menu.Tap("SettingsButton");
    EXPECT_FALSE(menu.settingsDialog->visible);
    menu.f.StepUntil([&] { return !menu.f.scenesManager.Blocked(); });
    EXPECT_EQ(menu.f.Calls(), (std::vector<std::string>{"Game.ShowScene(MainMenu)"}));
    EXPECT_FALSE(menu.f.scenesManager.IsLoaded(SceneName::MainMenu));
}

TEST_F(MainMenuTest, AboutSlidesTheButtonsAsideAndBackAgain) {
    menu.OpenMenu();
    menu.f.StepSeconds(2);
    menu.Tap("AboutButton");
    EXPECT_TRUE(menu.about->IsVisible());
    menu.f.StepSeconds(0.55);
    // All three move left by one full width: the panel from 1 to 0, the buttons from 0 to -1, the
    // play button from 0.5 to -0.5.
    EXPECT_FLOAT_EQ(Rect("AboutPanel").anchorMin.x, 0);
    EXPECT_FLOAT_EQ(Rect("Buttons").anchorMin.x, -1);
    EXPECT_FLOAT_EQ(Rect("PlayButton").anchorMin.x, -0.5f);

    menu.Tap("CloseButton");  // two frames: the slide starts on the second
    menu.f.StepSeconds(0.25);
    // The frame after the slide began adds 1/60 to the quarter second, so the buttons are just
    // past the midpoint of -0.5.
    EXPECT_TRUE(
        test::EasedAt(Rect("Buttons").anchorMin.x, -1, 0, 0.5, Ease::InOutCubic, 0.25 + 1.0 / 60));
    menu.f.StepSeconds(0.3);
    EXPECT_FALSE(menu.about->IsVisible());
    EXPECT_FLOAT_EQ(Rect("AboutPanel").anchorMin.x, 1);
    EXPECT_FLOAT_EQ(Rect("Buttons").anchorMin.x, 0);
    EXPECT_FLOAT_EQ(Rect("PlayButton").anchorMin.x, 0.5f);
}

TEST_F(MainMenuTest, AboutClosedWhileItSlidesInPutsEverythingBackInPlace) {
    menu.OpenMenu();
    menu.f.StepSeconds(2);
    menu.Tap("AboutButton");
    // Only a fifth of the half-second slide has run, so the buttons are part of the way out.
    // Closing has to aim for their resting places; a fixed offset of one width from here would
    // carry them too far.
    menu.f.StepSeconds(0.1);
    menu.Tap("CloseButton");  // another lock: allowed at once
    menu.f.StepSeconds(1);
    EXPECT_FALSE(menu.about->IsVisible());
    EXPECT_FLOAT_EQ(Rect("Buttons").anchorMin.x, 0);
    EXPECT_FLOAT_EQ(Rect("PlayButton").anchorMin.x, 0.5f);
    EXPECT_FLOAT_EQ(Rect("AboutPanel").anchorMin.x, 1);
}

class MainMenuBackKeyTest : public MainMenuTest {
protected:
    // Down for one frame and up for the next, so one call is one action and the repeat of a held
    // key does not come in.
    void PressBack() {
        menu.f.h.PressBack();
        menu.f.h.Step();
        menu.f.h.ReleaseBack();
        menu.f.h.Step();
    }
    bool Quit() const { return menu.f.h.platform.QuitRequested(); }
};

TEST_F(MainMenuBackKeyTest, ClosesTheAboutPanelOrTheSettingsElseQuits) {
    menu.OpenMenu();
    menu.Tap("AboutButton");
    menu.f.StepSeconds(0.6);
    PressBack();
    EXPECT_FALSE(Quit());
    menu.f.StepSeconds(0.6);
    EXPECT_FALSE(menu.about->IsVisible());

    menu.Tap("SettingsButton");
    menu.f.StepSeconds(0.6);
    // Asserted because with no dialog open the next press would quit the app and the test would
    // say nothing about the settings.
    ASSERT_TRUE(menu.settingsDialog->visible);
    PressBack();
    EXPECT_FALSE(Quit());
    // The dialog is only on its way out at this point; the wait below lets it finish, so that the
    // third press finds nothing left to close.
    EXPECT_TRUE(menu.settingsDialog->closing);
    menu.f.StepSeconds(0.6);

    PressBack();
    EXPECT_TRUE(Quit());
}

// In a browser the back gesture on the bare menu is the browser's (it leaves the page); with a
// dialog or the About panel open it is the game's, and closes them.
TEST_F(MainMenuBackKeyTest, TheBackGestureIsTheGamesOnlyWhileSomethingIsOpen) {
    menu.OpenMenu();
    const auto trapped = [&] { return menu.f.h.platform.BackTrapped(); };
    EXPECT_FALSE(trapped());
    menu.Tap("SettingsButton");
    menu.f.h.Step(2);
    EXPECT_TRUE(trapped());
    PressBack();
    menu.f.StepSeconds(0.6);
    EXPECT_FALSE(trapped());
    menu.Tap("AboutButton");
    menu.f.h.Step(2);
    EXPECT_TRUE(trapped());
    PressBack();
    menu.f.StepSeconds(0.6);
    EXPECT_FALSE(trapped());
}

// A quick tap of Escape, down and up within one frame, closes the settings as a held key does.
TEST_F(MainMenuBackKeyTest, AKeyTapWithinOneFrameClosesTheSettings) {
    menu.OpenMenu();
    menu.Tap("SettingsButton");
    menu.f.StepSeconds(0.6);
    ASSERT_TRUE(menu.settingsDialog->visible);
    menu.f.h.PressBack();
    menu.f.h.ReleaseBack();
    menu.f.h.Step();
    EXPECT_TRUE(menu.settingsDialog->closing);
    EXPECT_FALSE(Quit());
}

TEST_F(MainMenuBackKeyTest, HeldKeyActsAgainEveryHalfSecond) {
    menu.OpenMenu();
    menu.Tap("AboutButton");
    menu.f.StepSeconds(0.6);
    // The key is not released in this test, so everything after the first action comes from the
    // repeat.
    menu.f.h.PressBack();
    menu.f.h.Step();
    EXPECT_TRUE(menu.f.h.world.input().BackHeld());
    EXPECT_FALSE(Quit());  // the first action closes the panel
    // The repeat is due 0.5 seconds after the first action: nothing yet at 0.4, and by 0.6 the
    // panel is already closed, so the second action quits.
    menu.f.StepSeconds(0.4);
    EXPECT_FALSE(Quit());
    menu.f.StepSeconds(0.2);
    EXPECT_TRUE(Quit());  // the next one, half a second later
}

// A phone's back key on a prompt means "not now": the rating prompt takes it as "later" and the
// app stays; the consent question reopened from the settings closes with the choice kept, while
// asked for the first time it wants a real choice and stays open.
TEST_F(MainMenuBackKeyTest, ClosesTheRatingPromptAsLaterAndTheReopenedConsentQuestion) {
    menu.OpenMenu();
    menu.rateDialog->Show();
    menu.f.StepSeconds(0.5);
    PressBack();
    EXPECT_FALSE(Quit());
    EXPECT_TRUE(menu.rateDialog->closing);
    EXPECT_EQ(menu.f.h.prefs.GetInt("rate_ask_again", 7), 1);
    const auto events = menu.EventNames();
    EXPECT_EQ(std::count(events.begin(), events.end(), "rate_ask"), 1);

    menu.f.StepSeconds(0.6);
    auto& consent = *menu.Find("AdConsentDialog").GetComponent<AdConsentDialog>();
    menu.Tap("SettingsButton");
    menu.f.StepSeconds(0.6);
    menu.Tap("ChangeButton");
    menu.f.StepSeconds(0.6);
    ASSERT_TRUE(consent.visible);
    PressBack();
    menu.f.StepSeconds(0.6);
    EXPECT_FALSE(Quit());
    EXPECT_FALSE(consent.visible);
    EXPECT_TRUE(menu.settingsDialog->visible) << "the settings under it stay";
    EXPECT_EQ(Gdpr::Get().AdsStatus, AdsStatus::GDPR_PERSONALIZED);
}

TEST(MainMenuFirstConsentTest, TheBackKeyLeavesTheFirstConsentQuestionOpen) {
    MenuFixture menu(0, {}, AdsStatus::GDPR);
    menu.OpenMenu();
    auto& consent = *menu.Find("AdConsentDialog").GetComponent<AdConsentDialog>();
    ASSERT_TRUE(consent.visible);
    menu.f.StepSeconds(0.6);
    menu.f.h.PressBack();
    menu.f.h.Step();
    menu.f.h.ReleaseBack();
    menu.f.StepSeconds(0.6);
    EXPECT_FALSE(menu.f.h.platform.QuitRequested());
    EXPECT_TRUE(consent.visible);
    EXPECT_FALSE(consent.closing);
}

// A challenge link that leads nowhere (no site to ask here, as for a site that does not answer or
// knows no such game) leaves the player on the menu with a word, said once and then gone.
TEST(MainMenuChallengeTest, AChallengeThatCannotBeOpenedSaysSoOnTheMenu) {
    scenes::RootSettings root;
    root.challengeShareId = "Ab3";
    MenuFixture menu(0, {}, AdsStatus::GDPR_PERSONALIZED, root);
    menu.OpenMenu();
    const engine::Node& message = menu.Find("ChallengeMessage");
    EXPECT_TRUE(message.ActiveInHierarchy());
    EXPECT_EQ(message.GetComponent<engine::Text>()->text, MainMenuController::CHALLENGE_FAILED);
    EXPECT_FALSE(menu.f.gameEngine.Challenge());
    menu.f.StepSeconds(MainMenuController::CHALLENGE_MESSAGE_SECONDS);
    EXPECT_FALSE(message.ActiveInHierarchy());

    menu.ComeBackFromTheGame();
    menu.f.StepSeconds(0.5);
    EXPECT_FALSE(menu.Find("ChallengeMessage").ActiveInHierarchy());
}

// "No" is as easy to see and to hit as "Yes": the same size, and a face that stands out from the
// dialog at least as much.
TEST(ConsentDialogLookTest, BothAnswersAreEquallyVisible) {
    MenuFixture menu(0, {}, AdsStatus::GDPR);
    menu.OpenMenu();
    const engine::Node& yes = menu.Find("AcceptButton");
    const engine::Node& no = menu.Find("DeclineButton");
    EXPECT_EQ(yes.GetComponent<engine::RectTransform>()->sizeDelta,
              no.GetComponent<engine::RectTransform>()->sizeDelta);
    const engine::Color surface = yes.Parent()->GetComponent<engine::Image>()->color;
    const auto standsOut = [&](const engine::Node& button) {
        return engine::ContrastRatio(button.GetComponent<engine::Image>()->color, surface);
    };
    EXPECT_GE(standsOut(no), standsOut(yes));
}

}  // namespace
}  // namespace kolbrisk::shell
