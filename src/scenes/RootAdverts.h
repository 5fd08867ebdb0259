// The root scene's advert objects: the stand-in advertising SDK with its two house cards (the
// interstitial and the rewarded advert), the advert facade "AdProvider" and the interstitial
// rules "InterstitialAdDisplayer" with their backdrop, all drawn above every content scene.
#pragma once

#include <string>

#include "ads/AdSdk.h"

namespace kolbrisk::engine {
class Scene;
}

namespace kolbrisk::scenes {

struct AdSettings {
    // How the stand-in SDK's loads turn out, and how long they take (real seconds).
    ads::AdLoadOutcome loadOutcome = ads::AdLoadOutcome::Succeed;
    double loadSeconds = 0;
    double delayedLoadSeconds = 4;
    // Real seconds a house card stays unless tapped away; a rewarded one must stay them all.
    double houseCardSeconds = 5;
    // Game seconds from the end of one interstitial until the next may come.
    int requiredSecondsBetweenAds = 120;
    const char* interstitialUnitId = "ca-app-pub-0000000000000000/1000000000";
    const char* rewardedUnitId = "ca-app-pub-0000000000000000/2000000000";
};

void BuildRootAdverts(engine::Scene& scene, const AdSettings& settings);

}  // namespace kolbrisk::scenes
