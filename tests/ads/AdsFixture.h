// The app's root scene with its advert objects, a settled consent status and a player who has
// scored (unless a test says otherwise), on the test clock. The stand-in SDK answers on its
// own thread; Answered() waits for those answers and steps the frame that applies them.
#pragma once

#include <filesystem>

#include "ads/AdProvider.h"
#include "ads/AdSdk.h"
#include "ads/InterstitialAdDisplayer.h"
#include "scenes/RootAdverts.h"
#include "shell/AdsStatus.h"
#include "support/RootFixture.h"

namespace kolbrisk::ads {

struct AdsSetup {
    shell::AdsStatus adsStatus = shell::AdsStatus::GDPR_PERSONALIZED;
    int bestScore = 100;
    scenes::AdSettings ads{};
    std::filesystem::path dataFolder{};
};

class AdsFixture {
public:
    explicit AdsFixture(const AdsSetup& setup = {});

    // Waits until the SDK has given every answer that is due, then steps one frame.
    void Answered();
    // Steps frames until the displayer may show an interstitial.
    void StepUntilReady();

    test::RootFixture f;
    AdSdk& sdk;
    AdProvider& provider;
    InterstitialAdDisplayer& displayer;
};

}  // namespace kolbrisk::ads
