// The advert facade on the root: no SDK and no request without consent, the first load half a
// second after the SDK starts, requests with and without "npa", the 60/300/600-second back-off
// reset by a show, showing with and without a loaded advert, the SDK's answers arriving on its
// own thread and applied only by the main loop, and the rewarded unit's reward before its close.
#include "ads/AdProvider.h"

#include <gtest/gtest.h>

#include <optional>
#include <thread>
#include <vector>

#include "AdsFixture.h"
#include "ads/AdRequestBuilder.h"
#include "ads/HouseInterstitial.h"
#include "ads/InterstitialUnit.h"
#include "ads/RewardedListener.h"
#include "engine/AudioSource.h"
#include "engine/Node.h"
#include "shell/AudioController.h"
#include "shell/GameEngine.h"
#include "shell/Gdpr.h"
#include "support/InterfaceTaps.h"

namespace kolbrisk::ads {
namespace {

using shell::AdsStatus;

// Looks the source up afresh on each call, so that the volume can be compared before, during and
// after a show.
float ClickVolume(AdsFixture& ads) {
    return ads.f.audio.SourceOf("ClickUi").Volume();
}

TEST(AdProviderTest, WithoutConsentNothingStartsAndLoadingBeginsHalfASecondAfterTheChoice) {
    AdsFixture ads({.adsStatus = AdsStatus::GDPR});
    // Three seconds is well past the half-second loading delay, so a request held back by that
    // delay alone would have shown up by now.
    ads.f.StepSeconds(3);
    EXPECT_FALSE(ads.provider.SdkInitialized());
    EXPECT_EQ(ads.sdk.InitializeCalls(), 0);
    EXPECT_TRUE(ads.sdk.Requests().empty());

    shell::Gdpr::Get().ChooseNonPersonalized();
    ads.f.h.Step();
    ASSERT_TRUE(ads.provider.SdkInitialized());
    EXPECT_EQ(ads.sdk.InitializeCalls(), 1);
    // Read after the step that started the SDK, so the wait below is measured from that frame.
    const float initializedAt = ads.provider.TimeSinceStart();
    ads.f.StepUntil([&] { return !ads.sdk.Requests().empty(); });
    const float waited = ads.provider.TimeSinceStart() - initializedAt;
    EXPECT_GE(waited, AdProvider::LOADING_DELAY - 1e-4f);
    // Loading can begin only on a frame, so up to one frame may pass beyond the delay; the extra
    // half frame and the small tolerance above leave room for float rounding.
    EXPECT_LT(waited, AdProvider::LOADING_DELAY + 1.5 * ads.f.h.frameDuration);
    ads.f.StepSeconds(2);
    EXPECT_EQ(ads.sdk.InitializeCalls(), 1);
}

TEST(AdProviderTest, RequestsCarryTheTestDevicesAndNpaUnlessPersonalised) {
    struct Case {
        AdsStatus status;
        // No value means the "npa" key must be missing from the request, not present and empty.
        std::optional<std::string> npa;
    };
    for (const Case& c :
         {Case{AdsStatus::GDPR_PERSONALIZED, std::nullopt},
          Case{AdsStatus::GDPR_NONPERSONALIZED, "1"}, Case{AdsStatus::NOT_GDPR, std::nullopt}}) {
        AdsFixture ads({.adsStatus = c.status});
        ads.f.StepUntil([&] { return !ads.sdk.Requests().empty(); });
        const AdRequest& request = ads.sdk.Requests().front();
        EXPECT_EQ(request.testDevices.size(), AdRequestBuilder::TEST_DEVICES.size());
        for (const std::string& device : request.testDevices) {
            EXPECT_EQ(device.size(), 32u);
        }
        const auto npa = request.extras.find("npa");
        // A missing key is turned into nullopt, so absence and value are checked by one
        // comparison: NOT_GDPR must give nullopt, GDPR_NONPERSONALIZED "1".
        EXPECT_EQ(npa == request.extras.end() ? std::nullopt : std::optional(npa->second), c.npa)
            << static_cast<int>(c.status);
    }
}

TEST(AdProviderTest, FailedLoadsBackOffAndAShowStartsTheBackOffAgain) {
    AdsFixture ads({.ads = {.loadOutcome = AdLoadOutcome::Fail}});
    // The waits between these failures add up to 960 seconds, or 3840 frames of this length. 0.25
    // is also exact in binary, so the frames add no rounding error of their own to delays that are
    // compared exactly.
    ads.f.h.frameDuration = 0.25;
    const auto nextFailureDelay = [&] {
        const size_t before = ads.sdk.Requests().size();
        // Counts requests instead of watching the loading flag, so each call waits for a new
        // request. The limit of 700 outlasts the longest back-off, 600.
        ads.f.StepUntil([&] { return ads.sdk.Requests().size() > before; }, 700);
        // Read before Answered(), whose step moves the clock on by a frame; the expected delays
        // count from this earlier time.
        const float failedAt = ads.provider.TimeSinceStart();
        ads.Answered();
        EXPECT_FALSE(ads.provider.InterstitialAdIsLoading());
        return ads.provider.InterstitialRetryAfter() - failedAt;
    };
    std::vector<float> delays;
    for (int i = 0; i < 4; ++i) {
        delays.push_back(nextFailureDelay());
    }
    // The fourth failure shows that the delay stays at 600 once it has got there.
    EXPECT_EQ(delays, (std::vector<float>{60, 300, 600, 600}));
    // No new request while the back-off runs.
    const size_t requests = ads.sdk.Requests().size();
    // Together with the frame stepped inside Answered() this is 599.25 of the 600 seconds, just
    // short of the retry.
    ads.f.StepSeconds(599);
    EXPECT_EQ(ads.sdk.Requests().size(), requests);

    // Every load has failed, so this show has no advert. It still puts the back-off to its first
    // step: the next failure waits 60 seconds, not another 600.
    ads.provider.ShowInterstitialAd();
    ads.f.h.Step();
    EXPECT_EQ(nextFailureDelay(), 60);
}

TEST(AdProviderTest, ShowWithoutALoadedAdvertBlocksAndMutesUntilTheNextFrame) {
    // With the consent choice open nothing is requested, so no advert can be loaded here.
    AdsFixture ads({.adsStatus = AdsStatus::GDPR});
    const float volume = ClickVolume(ads);
    // From a volume of 0 the mute check below would prove nothing.
    ASSERT_GT(volume, 0);
    // The returned status is shared with the provider, which changes it later; the same pointer is
    // read again after the step.
    const auto status = ads.provider.ShowInterstitialAd();
    EXPECT_EQ(status->Status, InterstitialAdStatusEnum::SHOWING);
    EXPECT_TRUE(ads.f.gameEngine.GamePlayBlocked);
    EXPECT_EQ(ClickVolume(ads), 0);
    // The show ends in the next frame and not inside the call, so a caller sees SHOWING first even
    // when there is nothing to show.
    ads.f.h.Step();
    EXPECT_EQ(status->Status, InterstitialAdStatusEnum::CLOSED);
    EXPECT_FALSE(ads.f.gameEngine.GamePlayBlocked);
    EXPECT_EQ(ClickVolume(ads), volume);
    EXPECT_FALSE(ads.sdk.houseInterstitial->IsShowing());
}

TEST(AdProviderTest, LoadedAdvertShowsTheHouseCardUntilItIsTappedOrTimesOut) {
    for (const bool tap : {true, false}) {
        // The card lasts three seconds: after one second it must still be up, and the 2.1 seconds
        // added in the untapped case bring it to 3.1, past its end.
        AdsFixture ads({.ads = {.houseCardSeconds = 3}});
        ads.StepUntilReady();
        const auto status = ads.provider.ShowInterstitialAd();
        // A show uses up the loaded advert at once, before the card has closed.
        EXPECT_FALSE(ads.provider.InterstitialAdIsLoaded());
        HouseInterstitial& card = *ads.sdk.houseInterstitial;
        ASSERT_TRUE(card.IsShowing());
        ads.f.StepSeconds(1);
        EXPECT_EQ(status->Status, InterstitialAdStatusEnum::SHOWING);
        EXPECT_TRUE(ads.f.gameEngine.GamePlayBlocked);
        if (tap) {
            // Goes through the input path to the card's "Screen" node instead of calling Close().
            test::Tap(ads.f.h, *card.node().FindChild("Screen"));
        } else {
            ads.f.StepSeconds(2.1);
        }
        EXPECT_FALSE(card.IsShowing());
        // The card is gone already, but its closing reaches the provider as an SDK answer, so the
        // status and the block change only with this step.
        ads.Answered();
        EXPECT_EQ(status->Status, InterstitialAdStatusEnum::CLOSED) << "tap " << tap;
        EXPECT_FALSE(ads.f.gameEngine.GamePlayBlocked);
    }
}

// A tap meant for the board that the card has just covered must not dismiss the advert unseen.
TEST(AdProviderTest, ATapInTheCardsFirstHalfSecondDoesNotCloseIt) {
    AdsFixture ads;
    ads.StepUntilReady();
    ads.provider.ShowInterstitialAd();
    HouseInterstitial& card = *ads.sdk.houseInterstitial;
    const engine::Node& screen = *card.node().FindChild("Screen");
    test::Tap(ads.f.h, screen);
    EXPECT_TRUE(card.IsShowing()) << "a tap in the card's first frames";
    ads.f.StepSeconds(card.tapGuardSeconds - 0.15);
    test::Tap(ads.f.h, screen);
    EXPECT_TRUE(card.IsShowing()) << "a tap just inside the first half second";
    ads.f.StepSeconds(0.15);
    test::Tap(ads.f.h, screen);
    EXPECT_FALSE(card.IsShowing());
}

TEST(AdProviderTest, SdkAnswersComeOnItsOwnThreadAndApplyOnlyAtTheNextFrame) {
    AdsFixture ads;
    ads.f.StepUntil([&] { return ads.provider.InterstitialAdIsLoading(); });
    // Waits without stepping a frame, which separates the arrival of the answer from its use.
    ASSERT_TRUE(ads.sdk.WaitUntilIdle());
    // Answered on the SDK's thread, but not yet applied.
    EXPECT_FALSE(ads.provider.InterstitialAdIsLoaded());
    ads.f.h.Step();
    EXPECT_TRUE(ads.provider.InterstitialAdIsLoaded());
    EXPECT_FALSE(ads.provider.InterstitialAdIsLoading());

    std::optional<std::thread::id> answeredOn;
    // A unit made directly on the SDK bypasses the provider, so its handler runs on whichever
    // thread gives the answer.
    const auto unit = ads.sdk.CreateInterstitial("probe");
    unit->SetHandlers([&] { answeredOn = std::this_thread::get_id(); }, {}, {});
    unit->LoadAd({});
    ASSERT_TRUE(ads.sdk.WaitUntilIdle());
    // The handler writes this value on the other thread, so it is read only after WaitUntilIdle()
    // has returned.
    ASSERT_TRUE(answeredOn);
    EXPECT_NE(*answeredOn, std::this_thread::get_id());
    EXPECT_TRUE(unit->IsLoaded());
}

TEST(AdProviderTest, AnswersOfADestroyedUnitOrOneStillDelayedNeverArrive) {
    AdsFixture ads;
    // Set on the running SDK, so it governs the loads started below.
    ads.sdk.loadOutcome = AdLoadOutcome::Delay;
    ads.sdk.delayedLoadSeconds = 60;
    int answers = 0;
    const auto delayed = ads.sdk.CreateInterstitial("delayed");
    delayed->SetHandlers([&] { ++answers; }, {}, {});
    delayed->LoadAd({});
    const auto destroyed = ads.sdk.CreateInterstitial("destroyed");
    destroyed->SetHandlers([&] { ++answers; }, {}, [&] { ++answers; });
    // Destroyed before any report, the unit must drop both reports that follow: no handler runs
    // and it doesn't become loaded.
    destroyed->Destroy();
    // What the SDK's thread does when a load it had started comes back.
    destroyed->ReportLoaded();
    destroyed->ReportClosed();
    EXPECT_FALSE(destroyed->IsLoaded());
    // Returns although the delayed load is still pending, because only answers that are due are
    // waited for.
    ASSERT_TRUE(ads.sdk.WaitUntilIdle());
    EXPECT_EQ(answers, 0);
    EXPECT_FALSE(delayed->IsLoaded());
    // The fixture goes now: the delayed load is dropped and the SDK's thread joined.
}

TEST(AdProviderTest, RewardedLoadsAskTheSdkAndTheirFailuresBackOffOnTheirOwn) {
    AdsFixture ads({.ads = {.loadOutcome = AdLoadOutcome::Fail}});
    ads.f.h.frameDuration = 0.25;
    // Lets the SDK start before a rewarded advert is asked for.
    ads.f.StepSeconds(1);
    std::vector<float> delays;
    for (int i = 0; i < 3; ++i) {
        ads.f.StepUntil(
            [&] { return ads.provider.TimeSinceStart() >= ads.provider.RewardedRetryAfter(); },
            700);
        // Counted after the wait, since the interstitial unit sends its own retries meanwhile. The
        // request for the rewarded advert must then go out inside LoadRewardedAd(), before any
        // frame.
        const size_t requests = ads.sdk.Requests().size();
        ads.provider.LoadRewardedAd();
        EXPECT_TRUE(ads.provider.RewardedAdIsLoading());
        EXPECT_EQ(ads.sdk.Requests().size(), requests + 1);
        const float failedAt = ads.provider.TimeSinceStart();
        ads.Answered();
        EXPECT_FALSE(ads.provider.RewardedAdIsLoading());
        delays.push_back(ads.provider.RewardedRetryAfter() - failedAt);
        // No new request while the back-off runs.
        ads.provider.LoadRewardedAd();
        EXPECT_FALSE(ads.provider.RewardedAdIsLoading());
    }
    // Interstitial loads fail in the same run, so a shared failure count would push these delays
    // further along than 60, 300, 600.
    EXPECT_EQ(delays, (std::vector<float>{60, 300, 600}));
}

TEST(AdProviderTest, ARewardedAdvertWatchedToItsEndRewardsItsListenerBeforeItCloses) {
    // Notes the status at the moment of each reward, which makes the order of reward and close
    // visible afterwards.
    struct Listener : RewardedListener {
        std::shared_ptr<RewardedAdStatus> status;
        std::vector<RewardedAdStatusEnum> statusWhenRewarded;
        void OnRewarded() override { statusWhenRewarded.push_back(status->Status); }
    };
    AdsFixture ads({.ads = {.houseCardSeconds = 2}});
    ads.f.StepSeconds(1);
    ads.provider.LoadRewardedAd();
    ads.Answered();
    ASSERT_TRUE(ads.provider.RewardedAdIsLoaded());
    Listener listener;
    // The status is stored before any frame is stepped, so OnRewarded() finds it set.
    listener.status = ads.provider.ShowRewardedAd(&listener);
    EXPECT_FALSE(ads.provider.RewardedAdIsLoaded());
    ASSERT_TRUE(ads.sdk.houseRewarded->IsShowing());
    EXPECT_FALSE(ads.sdk.houseInterstitial->IsShowing());
    ads.f.StepSeconds(2.1);
    ads.Answered();
    // Exactly one entry, SHOWING, proves that the reward came once and before the close.
    EXPECT_EQ(listener.statusWhenRewarded, (std::vector{RewardedAdStatusEnum::SHOWING}));
    EXPECT_EQ(listener.status->Status, RewardedAdStatusEnum::CLOSED);
    EXPECT_FALSE(ads.f.gameEngine.GamePlayBlocked);
}

}  // namespace
}  // namespace kolbrisk::ads
