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
    // The interstitial takes no tap this long after it came: the tap was meant for the board.
    double interstitialTapGuardSeconds = 0.5;
    // Seconds of play from the end of one interstitial until the next may come: four minutes,
    // a few games' worth, as games of this kind space them.
    int requiredSecondsBetweenAds = 240;
    const char* interstitialUnitId = "ca-app-pub-0000000000000000/1000000000";
    const char* rewardedUnitId = "ca-app-pub-0000000000000000/2000000000";
};

void BuildRootAdverts(engine::Scene& scene, const AdSettings& settings);

}  // namespace kolbrisk::scenes
