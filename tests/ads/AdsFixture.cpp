/*
 * Builds the root scene on seeded preferences and gives tests the advert objects living in it.
 * Both helpers pair a wait for the SDK's thread with a frame, since its answers take effect only
 * in a frame.
 */
#include "AdsFixture.h"

#include <gtest/gtest.h>

#include "engine/Prefs.h"

namespace kolbrisk::ads {

namespace {

scenes::RootSettings RootWith(const scenes::AdSettings& ads) {
    scenes::RootSettings settings;
    settings.ads = ads;
    return settings;
}

}  // namespace

// The scene member is declared first and so built first; the Get() calls after it rely on that.
AdsFixture::AdsFixture(const AdsSetup& setup)
    : f(setup.dataFolder, RootWith(setup.ads),
        [setup](engine::Harness& h) {
            h.prefs.SetInt("ads_status", static_cast<int>(setup.adsStatus));
            h.prefs.SetInt("best_score", setup.bestScore);
        }),
      sdk(AdSdk::Get()),
      provider(AdProvider::Get()),
      displayer(InterstitialAdDisplayer::Get()) {}

void AdsFixture::Answered() {
    ASSERT_TRUE(sdk.WaitUntilIdle());
    f.h.Step();
}

void AdsFixture::StepUntilReady() {
    // The bound turns an advert that never gets ready into a failed assertion instead of an
    // endless loop.
    for (int i = 0; i < 600 && !displayer.ShouldBeShown(); ++i) {
        Answered();
    }
    ASSERT_TRUE(displayer.ShouldBeShown());
}

}  // namespace kolbrisk::ads
