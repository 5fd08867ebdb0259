// The menu's panels and dialogs: the about links handed to the phone, the settings' volumes with
// their test click, and the rating prompt across runs with its three answers.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "MenuFixture.h"
#include "engine/AudioSource.h"
#include "engine/Prefs.h"
#include "engine/RectTransform.h"
#include "engine/Scene.h"
#include "engine/Slider.h"
#include "engine/Text.h"
#include "scenes/Interface.h"
#include "shell/AboutPanel.h"
#include "shell/AdConsentDialog.h"
#include "shell/AskForRateDialog.h"
#include "shell/AudioController.h"
#include "shell/DialogBackdrop.h"
#include "shell/Gdpr.h"
#include "shell/MainMenuController.h"
#include "shell/SettingsDialog.h"
#include "stats/StatsSender.h"
#include "support/InterfaceTaps.h"
#include "support/TempFolder.h"

namespace kolbrisk::shell {
namespace {

using Urls = std::vector<std::string>;
using Names = std::vector<std::string>;

// The menu scene has to be loaded first, since MenuFixture::Find throws while there is none.
BaseDialog& ConsentDialog(MenuFixture& menu) {
    return *menu.Find("AdConsentDialog").GetComponent<AdConsentDialog>();
}

// Works on a MenuFixture with its defaults: no earlier starts stored and the consent status
// settled. Tests that need another start count, consent status or data folder are plain TESTs that
// build their own.
class MenuDialogsTest : public ::testing::Test {
protected:
    // Steps `frames` frames and returns those (counted from 1) in which a click started.
    std::vector<int> ClickFrames(int frames) {
        engine::AudioSource& click = menu.f.audio.SourceOf("ClickUi");
        std::vector<int> starts;
        // Starts from the present state, so a click already sounding when the count begins is not
        // taken for a new one.
        bool was = click.IsPlaying();
        for (int frame = 1; frame <= frames; ++frame) {
            menu.f.h.Step();
            // Only the change from silent to playing counts, so a click lasting several frames is
            // listed once: silent, silent, playing, playing gives {3}. A click restarted while
            // still sounding would not show up here.
            if (click.IsPlaying() && !was) {
                starts.push_back(frame);
            }
            was = click.IsPlaying();
        }
        return starts;
    }
    const Urls& Opened() const { return menu.f.h.platform.openedUrls; }
    // The dialog pointer is null until the menu scene has been built, so call OpenMenu first.
    engine::Slider& SoundSlider() const { return *menu.settingsDialog->soundVolumeSlider; }

    MenuFixture menu;
};

TEST_F(MenuDialogsTest, AboutLinksOpenTheStoreThePolicyAndAMail) {
    menu.OpenMenu();
    menu.Tap("AboutButton");
    menu.f.StepSeconds(0.6);
    for (const char* link : {"games", "policy", "email"}) {
        menu.Tap(link);
    }
    // The list is in the order of the taps. Reserved characters have to arrive percent-encoded:
    // the space in the store query as %20, the @ of the mail address as %40.
    EXPECT_EQ(Opened(), (Urls{"https://store.example.com/search?q=pub:Harrow%20Quill",
                              "https://www.example.com/mobile_privacy_policy/kolbrisk",
                              "mailto:hello%40example.com?subject=Kolbrisk"}));
    const Names events = menu.EventNames();
    // Only the last three are compared, because opening the menu and the panel may have queued
    // events before them.
    EXPECT_EQ(Names(events.end() - 3, events.end()),
              (Names{"about_games", "about_policy", "about_email"}));
}

TEST_F(MenuDialogsTest, AboutTextOpensNothingForASwipeOrATapBetweenTheLinks) {
    menu.OpenMenu();
    menu.Tap("AboutButton");
    menu.f.StepSeconds(0.6);
    const engine::Vec2 games = test::ScreenCentre(menu.Find("games"));
    // The swipe starts right on a link and moves 60 to the side, so the press alone must not open
    // it.
    test::Swipe(menu.f.h, games, {games.x + 60, games.y});
    // Half-way between the first two lines, still on the text.
    const engine::Vec2 policy = test::ScreenCentre(menu.Find("policy"));
    const engine::Vec2 between{games.x, (games.y + policy.y) / 2};
    // Makes sure the point really lies off the links; otherwise the tap below would prove nothing.
    ASSERT_EQ(menu.about->LinkAt(between), "");
    // Press and release go into separate frames at the same point, which makes this a tap with no
    // movement, unlike the swipe above.
    menu.f.h.world.input().QueuePointerDown(between);
    menu.f.h.Step();
    menu.f.h.world.input().QueuePointerUp(between);
    menu.f.h.Step();
    EXPECT_TRUE(Opened().empty());
    // The counter-check: LinkAt does find a link at a line's centre, so the empty answer above is
    // not just what it gives everywhere.
    EXPECT_EQ(menu.about->LinkAt(policy), "policy");
}

TEST_F(MenuDialogsTest, SettingsShowTheVolumesWithoutCountingThatAsAChange) {
    menu.f.audio.SetSoundVolume(0.3f);
    menu.OpenMenu();
    menu.Tap("SettingsButton");
    EXPECT_TRUE(menu.settingsDialog->visible);
    // The slider counts in tenths of the volume: 0.3 is shown as 3.
    EXPECT_FLOAT_EQ(SoundSlider().Value(), 3);
    EXPECT_FLOAT_EQ(menu.settingsDialog->musicVolumeSlider->Value(), menu.f.audio.MusicVolume * 10);
    // Putting the slider in place must not write a volume back.
    EXPECT_FLOAT_EQ(menu.f.audio.GetSoundsVolume(), 0.3f);
    menu.f.StepSeconds(0.5);
    // Thirty frames are half a second, well beyond the 0.2 s after which a real volume change
    // would click.
    EXPECT_TRUE(ClickFrames(30).empty());  // only the button's click, already over
}

TEST(SettingsDialogTest, AdvertChoiceShowsOnlyOnceThePlayerHasMadeOne) {
    struct Case {
        AdsStatus status;
        bool shown;
        const char* description;
    };
    for (const Case c : {Case{AdsStatus::NOT_GDPR, false, ""},
                         Case{AdsStatus::GDPR_PERSONALIZED, true, "Personalized"},
                         Case{AdsStatus::GDPR_NONPERSONALIZED, true, "Non-personalized"}}) {
        // Each status needs a menu of its own, because the fixture stores it before the app
        // starts.
        MenuFixture menu(0, {}, c.status);
        menu.OpenMenu();
        menu.Tap("SettingsButton");
        SCOPED_TRACE(static_cast<int>(c.status));
        EXPECT_EQ(menu.Find("AdSettings").ActiveSelf(), c.shown);
        EXPECT_FLOAT_EQ(menu.Find("Dialog").GetComponent<engine::RectTransform>()->sizeDelta.y,
                        c.shown ? menu.settingsDialog->heightWithAdsSettings
                                : menu.settingsDialog->heightWithoutAdsSettings);
        // Without a choice the row is hidden, and the case's empty description is not compared
        // with anything.
        if (c.shown) {
            EXPECT_EQ(menu.Find("Type").GetComponent<engine::Text>()->text, c.description);
        }
    }
}

TEST(SettingsDialogTest, ChangeButtonOpensTheConsentDialogAndTheShownChoiceFollowsIt) {
    MenuFixture menu(0, {}, AdsStatus::GDPR_PERSONALIZED);
    menu.OpenMenu();
    BaseDialog& consent = ConsentDialog(menu);
    menu.Tap("SettingsButton");
    menu.f.StepSeconds(0.5);
    menu.Tap("ChangeButton");
    EXPECT_TRUE(consent.visible);
    EXPECT_EQ(menu.EventNames().back(), "ad_consent_manual");
    // The choice is made on Gdpr directly, not by a button of the consent dialog, so the settings
    // text has to follow the status itself, within one frame.
    Gdpr::Get().ChooseNonPersonalized();
    menu.f.h.Step();
    EXPECT_EQ(menu.Find("Type").GetComponent<engine::Text>()->text, "Non-personalized");
}

TEST_F(MenuDialogsTest, VolumeChangeClicksOnceAFifthOfASecondAfterTheLastChange) {
    menu.OpenMenu();
    menu.Tap("SettingsButton");
    menu.f.StepSeconds(0.5);
    SoundSlider().SetValue(4);
    EXPECT_FLOAT_EQ(menu.f.audio.GetSoundsVolume(), 0.4f);
    // The click's own level is 0.7, multiplied by the sound volume: 0.28 at this point.
    EXPECT_FLOAT_EQ(menu.f.audio.SourceOf("ClickUi").Volume(), 0.7f * 0.4f);
    // Shorter than the 0.2 s wait, so the second change comes before the first click is due and
    // has to restart the wait. Without the restart a click would begin about 6 frames after this
    // change instead of 12.
    menu.f.StepSeconds(0.1);
    SoundSlider().SetValue(6);
    // 0.2 s at 60 frames a second: the click starts 12 (or, with rounding, 13) frames on.
    const std::vector<int> clicks = ClickFrames(40);
    // Forty frames would also take in a second click, so one entry means that the two changes
    // shared a single click.
    ASSERT_EQ(clicks.size(), 1u);
    EXPECT_GE(clicks[0], 12);
    EXPECT_LE(clicks[0], 13);
}

TEST(SettingsDialogTest, DraggingTheSliderSetsTheVolumeAndClosingStoresIt) {
    test::TempFolder folder;
    {
        // The first run lives in its own block, so it is gone before the next one starts and the
        // two share nothing but the folder.
        MenuFixture run(0, folder.Path());
        run.OpenMenu();
        run.Tap("SettingsButton");
        run.f.StepSeconds(0.5);
        engine::Node& slider = run.Find("SoundSlider");
        const engine::Rect track = slider.GetComponent<engine::RectTransform>()->DrawnRect();
        // DrawnRect and ScreenCentre use different units. The ratio of the same centre's y in both
        // gives the factor: 800 on the screen against 400 drawn is a scale of 2. It is applied to
        // x below, so both axes must scale alike.
        const float scale = test::ScreenCentre(slider).y / (track.y + track.height / 2);
        const engine::Vec2 middle = test::ScreenCentre(slider);
        // Drags from the middle to a quarter of the track. With a track from 100, 400 wide, and a
        // scale of 2, the end is (100 + 100) * 2 = 400.
        test::Swipe(run.f.h, middle, {(track.x + track.width * 0.25f) * scale, middle.y});
        EXPECT_NEAR(run.f.audio.GetSoundsVolume(), 0.25f, 0.01f);
        run.Tap("DoneButton");
        EXPECT_TRUE(run.settingsDialog->closing);
        // Read from storage while the dialog is still closing: the value must be stored by the
        // tap, not once the dialog has gone.
        EXPECT_NEAR(engine::Prefs(run.f.h.storage).GetFloat("volume_sound"), 0.25f, 0.01f);
    }
    MenuFixture next(0, folder.Path());
    EXPECT_NEAR(next.f.audio.GetSoundsVolume(), 0.25f, 0.01f);
}

// Released past the track's right end, the knob sits half beyond the slider's own rectangle; a
// drag started on that half still moves it.
TEST(SettingsDialogTest, TheKnobAtTheEndOfTheTrackTakesTheNextDragAnywhereOnIt) {
    MenuFixture run;
    run.OpenMenu();
    run.Tap("SettingsButton");
    run.f.StepSeconds(0.5);
    engine::Node& slider = run.Find("MusicSlider");
    const engine::Rect area = test::ScreenRect(slider);
    const engine::Vec2 middle = test::ScreenCentre(slider);
    test::Swipe(run.f.h, middle, {area.x + area.width * 1.5f, middle.y});
    EXPECT_NEAR(run.f.audio.GetMusicVolume(), 1, 0.01f);
    const engine::Rect knob = test::ScreenRect(*slider.FindChild("Handle"));
    const engine::Vec2 rightHalf{knob.x + knob.width * 0.85f, knob.y + knob.height / 2};
    ASSERT_GT(rightHalf.x, area.x + area.width) << "the knob's right half overhangs the slider";
    test::Swipe(run.f.h, rightHalf, middle);
    EXPECT_NEAR(run.f.audio.GetMusicVolume(), 0.5f, 0.02f);
}

// Opens the settings dialog from the main menu and gives the label of one of its buttons.
const engine::Text& OpenSettingsFor(MenuFixture& run, const char* button) {
    run.OpenMenu();
    run.Tap("SettingsButton");
    run.f.StepSeconds(0.5);
    // The label belongs to the run's scene, so the reference is good only as long as the run.
    // Callers keep it and read the text again after each tap.
    return *run.Find(button).FindChild("Label")->GetComponent<engine::Text>();
}

TEST(SettingsDialogTest, TheFastAnimationsButtonTurnsThemOnAndOffAndStoresIt) {
    test::TempFolder folder;
    {
        MenuFixture run(0, folder.Path());
        const engine::Text& label = OpenSettingsFor(run, "FastAnimationsButton");
        const engine::Image& face = *run.Find("FastAnimationsButton").GetComponent<engine::Image>();
        EXPECT_EQ(label.text, "Off") << "off at first";
        const engine::Color offFace = face.color;
        const engine::Color offText = label.color;
        run.Tap("FastAnimationsButton");
        EXPECT_EQ(label.text, "On");
        // On and Off differ in colour too, not only in their word.
        EXPECT_NE(face.color, offFace);
        EXPECT_NE(label.color, offText);
        EXPECT_EQ(engine::Prefs(run.f.h.storage).GetInt("fast_animations", 0), 1);
        run.Tap("FastAnimationsButton");
        EXPECT_EQ(label.text, "Off");
        run.Tap("FastAnimationsButton");
        run.Tap("DoneButton");
    }
    MenuFixture next(0, folder.Path());
    EXPECT_EQ(OpenSettingsFor(next, "FastAnimationsButton").text, "On");
}

TEST(SettingsDialogTest, TheVibrationButtonTurnsItOffAndOnAndClosingStoresIt) {
    test::TempFolder folder;
    {
        MenuFixture run(0, folder.Path());
        const engine::Text& label = OpenSettingsFor(run, "VibrationButton");
        EXPECT_EQ(label.text, "On");
        run.Tap("VibrationButton");
        EXPECT_EQ(label.text, "Off");
        EXPECT_FALSE(run.f.audio.GetVibration());
        // Turning vibration off must not buzz.
        EXPECT_TRUE(run.f.h.platform.vibrations.empty());
        run.Tap("VibrationButton");
        EXPECT_EQ(label.text, "On");
        // Coming on, it buzzes once to show what it does.
        EXPECT_EQ(run.f.h.platform.vibrations.size(), 1u);
        // Ends on off, which differs from the first-run state. The check below reads with a
        // default of 1, so a key that was never written would fail it.
        run.Tap("VibrationButton");
        run.Tap("DoneButton");
        EXPECT_EQ(engine::Prefs(run.f.h.storage).GetInt("vibration", 1), 0);
    }
    MenuFixture next(0, folder.Path());
    EXPECT_FALSE(next.f.audio.GetVibration());
}

TEST(RatingPromptTest, ShowsOnceOnTheFifthStartAndNotAgainThatRun) {
    struct Case {
        int timesRunBefore;
        bool shown;
    };
    // The stored count leaves out the start under way: 3 makes this the fourth start, 4 the fifth.
    // The case of 10 shows that a later start still asks when no answer has been given.
    for (const Case c : {Case{3, false}, Case{4, true}, Case{10, true}}) {
        MenuFixture menu(c.timesRunBefore);
        menu.OpenMenu();
        EXPECT_EQ(menu.rateDialog->visible, c.shown) << "start " << c.timesRunBefore + 1;
    }
}

TEST(RatingPromptTest, AnswersDecideTheNextRuns) {
    struct Case {
        const char* button;
        bool opensStore;
        bool askedOnTheNextStart;
    };
    // All three answers keep the prompt away on the next start, "ask again" included; only "yes"
    // opens the store page.
    for (const Case c : {Case{"YesButton", true, false}, Case{"NoButton", false, false},
                         Case{"AskAgainButton", false, false}}) {
        SCOPED_TRACE(c.button);
        test::TempFolder folder;
        {
            MenuFixture menu(4, folder.Path());
            menu.OpenMenu();
            ASSERT_TRUE(menu.rateDialog->visible);
            menu.f.StepSeconds(0.5);
            menu.Tap(c.button);
            EXPECT_TRUE(menu.rateDialog->closing);
            EXPECT_EQ(menu.f.h.platform.openedUrls,
                      c.opensStore ? Urls{menu.settings.storePageUrl} : Urls{});
        }
        // Passing 0 leaves the count in the folder alone, so this start is still late enough for
        // the prompt. Were the count reset, the prompt would stay hidden whatever the answer had
        // been.
        MenuFixture next(0, folder.Path());
        next.OpenMenu();
        EXPECT_EQ(next.rateDialog->visible, c.askedOnTheNextStart);
    }
}

// The browser and a desktop with no store set: nothing may send the player to a store.
TEST(RatingPromptTest, ABuildWithoutAStoreNeverAsksAndHasNoStoreLink) {
    MenuFixture menu(10);
    menu.settings.storePageUrl.clear();
    menu.settings.storeSearchUrl.clear();
    menu.OpenMenu();
    menu.f.StepSeconds(3);
    EXPECT_FALSE(menu.rateDialog->visible);
    menu.Tap("AboutButton");
    menu.f.StepSeconds(0.6);
    EXPECT_EQ(menu.f.h.world.GetScene("MainMenu")->Find("games"), nullptr);
    // The remaining links close up to the top, where the first one was.
    EXPECT_EQ(menu.Find("policy").GetComponent<engine::RectTransform>()->anchoredPosition.y, 0);
    menu.Tap("policy");
    menu.Tap("email");
    EXPECT_EQ(menu.f.h.platform.openedUrls,
              (Urls{"https://www.example.com/mobile_privacy_policy/kolbrisk",
                    "mailto:hello%40example.com?subject=Kolbrisk"}));
}

TEST(RatingPromptTest, WaitsUntilTheConsentQuestionIsSettledAndAsksForConsentOnce) {
    MenuFixture menu(4, {}, AdsStatus::GDPR);
    // The consent dialog can be looked up only once the scene exists, so this steps just far
    // enough for that.
    menu.f.StepUntil([&] { return menu.controller != nullptr; });
    BaseDialog& consent = ConsentDialog(menu);
    menu.OpenMenu();
    EXPECT_TRUE(consent.visible);
    EXPECT_FALSE(menu.rateDialog->visible);
    menu.f.StepSeconds(1);
    const Names events = menu.EventNames();
    // Counted after a further second of frames, so a question repeated while it waits for its
    // answer would be noticed.
    EXPECT_EQ(std::count(events.begin(), events.end(), "ad_consent"), 1);

    // Consent is settled first and the dialog closed after it; the rating prompt then has one
    // frame to appear.
    Gdpr::Get().ChooseNonPersonalized();
    consent.Close();
    menu.f.h.Step();
    EXPECT_TRUE(menu.rateDialog->visible);
}

TEST(RatingPromptTest, AnswerIsReportedWithItsName) {
    struct Case {
        const char* button;
        const char* answer;
    };
    for (const Case c :
         {Case{"YesButton", "yes"}, Case{"AskAgainButton", "again"}, Case{"NoButton", "no"}}) {
        MenuFixture menu(4);
        menu.OpenMenu();
        menu.Tap(c.button);
        // The answer has to be the newest event, so nothing else may be queued after it by the
        // tap.
        const stats::StatsEvent& event = stats::StatsSender::Get().QueuedEvents().back();
        EXPECT_EQ(event.Name, "rate_ask");
        EXPECT_EQ(event.Params, (stats::StatsParams{{"answer", c.answer}}));
    }
}

TEST(RatingPromptTest, ReturningToTheMenuInTheSameRunDoesNotAskAgain) {
    MenuFixture menu(4);
    menu.OpenMenu();
    ASSERT_TRUE(menu.rateDialog->visible);
    // Even this answer must not bring the prompt back within the same run.
    menu.rateDialog->OnAskAgainClick();
    menu.f.StepSeconds(1);
    // The menu is built anew here and the fixture's pointers are set again, so rateDialog below is
    // the new scene's dialog.
    menu.ComeBackFromTheGame();
    menu.f.StepSeconds(1);
    EXPECT_FALSE(menu.rateDialog->visible);
}

}  // namespace
}  // namespace kolbrisk::shell
