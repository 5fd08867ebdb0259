// The interstitial rules: adverts only for players who have scored, ready only within a
// hundredth of a second of the pause's end, the session tests of this run and of the last one,
// the usage event of a show, and the show's backdrop around the advert.
#include "ads/InterstitialAdDisplayer.h"

#include <gtest/gtest.h>

#include "AdsFixture.h"
#include "ads/HouseInterstitial.h"
#include "ads/InterstitialBackground.h"
#include "engine/Prefs.h"
#include "shell/GameEngine.h"
#include "stats/StatsSender.h"
#include "support/TempFolder.h"

namespace kolbrisk::ads {
namespace {

// Shows an interstitial for `place` and steps until it is over, closing the card at once.
void ShowAndClose(AdsFixture& ads, const std::optional<std::string>& place = "start") {
    ads.displayer.Show(place);
    // The card comes up only after the backdrop has faded in, so closing has to wait for it. The
    // second condition ends the wait when a show finishes without a card.
    ads.f.StepUntil(
        [&] { return ads.sdk.houseInterstitial->IsShowing() || !ads.displayer.Showing; });
    ads.sdk.houseInterstitial->Close();
    // The close is answered on the SDK's thread; once it has arrived, the frames below can apply
    // it and end the show.
    ASSERT_TRUE(ads.sdk.WaitUntilIdle());
    ads.f.StepUntil([&] { return !ads.displayer.Showing; });
}

TEST(InterstitialAdDisplayerTest, AdvertsAreFetchedOnlyOnceThePlayerHasScored) {
    for (const int bestScore : {0, 1}) {
        AdsFixture ads({.bestScore = bestScore});
        ads.f.StepSeconds(3);
        EXPECT_EQ(ads.sdk.Requests().size(), bestScore == 0 ? 0u : 1u) << bestScore;
    }
    AdsFixture ads({.bestScore = 0});
    ads.f.StepSeconds(3);
    ads.displayer.EnoughScore();
    // The three seconds have used up the loading delay, so one frame after the score is reported
    // is enough for the request.
    ads.f.h.Step();
    EXPECT_EQ(ads.sdk.Requests().size(), 1u);
}

TEST(InterstitialAdDisplayerTest, ReadyWithinAHundredthOfASecondOfThePauseEndNotTwo) {
    AdsFixture ads({.ads = {.requiredSecondsBetweenAds = 1}});
    ads.StepUntilReady();
    ShowAndClose(ads);
    EXPECT_EQ(ads.displayer.TimeToAd(), 1);
    // The next advert is fetched at once (the pause is under 10 s), with the clock stopped.
    ads.f.h.frameDuration = 0;
    for (int i = 0; i < 100 && !ads.provider.InterstitialAdIsLoaded(); ++i) {
        ads.Answered();
    }
    ASSERT_TRUE(ads.provider.InterstitialAdIsLoaded());
    ads.displayer.Played(0.98f);
    EXPECT_NEAR(ads.displayer.TimeToAd(), 0.02, 1e-5);
    EXPECT_FALSE(ads.displayer.ShouldBeShown());
    ads.displayer.Played(0.01f);
    EXPECT_TRUE(ads.displayer.ShouldBeShown());
}

// Only play pays the pause off: time on the menu or with the game left open costs nothing, and a
// new run owes what the last one left owing.
TEST(InterstitialAdDisplayerTest, ThePauseIsPlayTimeAndANewRunOwesWhatTheLastLeft) {
    test::TempFolder folder;
    {
        AdsFixture first({.ads = {.requiredSecondsBetweenAds = 240}, .dataFolder = folder.Path()});
        first.StepUntilReady();
        ShowAndClose(first);
        first.f.StepSeconds(30);
        EXPECT_EQ(first.displayer.TimeToAd(), 240);
        first.displayer.Played(100);
        first.displayer.Played(5);
        EXPECT_EQ(first.displayer.TimeToAd(), 135);
    }
    AdsFixture second({.ads = {.requiredSecondsBetweenAds = 240}, .dataFolder = folder.Path()});
    second.f.h.Step();
    // Kept every 30 s of play: a run that ends owes a little more, never less.
    EXPECT_EQ(second.displayer.TimeToAd(), 140);
    second.f.StepSeconds(5);
    EXPECT_FALSE(second.displayer.ShouldBeShown());
    second.displayer.Played(140);
    for (int i = 0; i < 200 && !second.displayer.ShouldBeShown(); ++i) {
        second.Answered();
    }
    EXPECT_TRUE(second.displayer.ShouldBeShown());
}

TEST(InterstitialAdDisplayerTest, SessionTestsFollowTheShowsOfThisRunAndOfTheLast) {
    test::TempFolder folder;
    {
        // With no pause between adverts the second show can follow as soon as the next one is
        // loaded.
        AdsFixture first({.ads = {.requiredSecondsBetweenAds = 0}, .dataFolder = folder.Path()});
        EXPECT_FALSE(first.displayer.ShownInPreviousSession());
        first.StepUntilReady();
        EXPECT_FALSE(first.displayer.ShownInThisSession());
        ShowAndClose(first);
        EXPECT_TRUE(first.displayer.ShownInThisSession());
        EXPECT_EQ(first.f.h.prefs.GetInt("int_s", 0), 1);
        first.StepUntilReady();
        ShowAndClose(first);
        // True after one show, false again after two: the test is for exactly one show in this
        // run, not for any.
        EXPECT_FALSE(first.displayer.ShownInThisSession());
    }
    {
        // The first fixture has been destroyed by now, and the shared folder carries its
        // preferences into this run.
        AdsFixture second({.dataFolder = folder.Path()});
        second.f.h.Step();
        EXPECT_TRUE(second.displayer.ShownInPreviousSession());
        // The stored mark is cleared early in the new run; the default of -1 tells a stored 0 from
        // a missing entry.
        EXPECT_EQ(second.f.h.prefs.GetInt("int_s", -1), 0);
        second.f.StepSeconds(2);
        // The answer is kept in memory for the whole run, although the stored mark is already 0.
        EXPECT_TRUE(second.displayer.ShownInPreviousSession());
    }
    // The second run showed nothing, so the third finds the cleared mark.
    AdsFixture third({.dataFolder = folder.Path()});
    third.f.h.Step();
    EXPECT_FALSE(third.displayer.ShownInPreviousSession());
}

TEST(InterstitialAdDisplayerTest, ShowReportsItsPlaceOrNoParameterAtAll) {
    for (const std::optional<std::string>& place :
         {std::optional<std::string>("global"), std::optional<std::string>()}) {
        AdsFixture ads;
        ads.StepUntilReady();
        ads.displayer.Show(place);
        // The event is queued inside Show(), before any frame, so it is the last one in the queue.
        const stats::StatsEvent& event = stats::StatsSender::Get().QueuedEvents().back();
        EXPECT_EQ(event.Name, "ad_interstitial");
        const stats::StatsParams expected =
            place ? stats::StatsParams{{"place", *place}} : stats::StatsParams{};
        EXPECT_EQ(event.Params, expected);
    }
}

TEST(InterstitialAdDisplayerTest, BackdropFadesInBeforeTheAdvertAndOutAfterIt) {
    AdsFixture ads;
    ads.StepUntilReady();
    InterstitialBackground& backdrop = *ads.displayer.InterstitialBackground;
    HouseInterstitial& card = *ads.sdk.houseInterstitial;
    ads.displayer.Show("menu");
    EXPECT_TRUE(ads.displayer.Showing);
    EXPECT_TRUE(backdrop.node().ActiveSelf());
    EXPECT_FALSE(card.IsShowing());
    // The card must not come up before the fade is over, so the backdrop is fully displayed by
    // then.
    ads.f.StepUntil([&] { return card.IsShowing(); });
    EXPECT_TRUE(backdrop.displayed);
    EXPECT_TRUE(ads.f.gameEngine.GamePlayBlocked);

    card.Close();
    ads.Answered();
    EXPECT_FALSE(ads.displayer.Showing);
    EXPECT_FALSE(backdrop.displayed);
    EXPECT_FALSE(ads.f.gameEngine.GamePlayBlocked);
    // The pause counts from the end of the show; the tolerance allows for time already taken off
    // it in the closing frame.
    EXPECT_NEAR(ads.displayer.TimeToAd(), ads.displayer.RequiredSecondsBetweenAds, 0.05);
    // The backdrop stops counting as displayed at once, but its node stays active for the fade-out
    // and is switched off only after it.
    ads.f.StepSeconds(backdrop.duration + 0.1);
    EXPECT_FALSE(backdrop.node().ActiveSelf());
}

}  // namespace
}  // namespace kolbrisk::ads
