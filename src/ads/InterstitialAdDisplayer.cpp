/*
 * Keeps a pause between interstitials and runs each show as a routine. Every frame shortens the
 * pause, and near its end asks the provider for the next advert if the player has scored. Show()
 * records the showing and starts the routine, which brings in the backdrop, waits out the advert
 * and starts the pause again. Show() checks neither the pause nor the loaded advert, so
 * ShouldBeShown() has to be asked first.
 */
#include "ads/InterstitialAdDisplayer.h"

#include <algorithm>

#include "ads/AdProvider.h"
#include "ads/InterstitialBackground.h"
#include "engine/Service.h"
#include "engine/World.h"
#include "shell/GameEngine.h"
#include "shell/PlayerStats.h"
#include "shell/PrefsManager.h"
#include "stats/StatsSender.h"

namespace kolbrisk::ads {

InterstitialAdDisplayer& InterstitialAdDisplayer::Get() {
    return engine::GetService<InterstitialAdDisplayer>(NODE_NAME);
}

InterstitialAdDisplayer* InterstitialAdDisplayer::Find() {
    return engine::FindService<InterstitialAdDisplayer>(NODE_NAME);
}

void InterstitialAdDisplayer::Awake() {
    _statsSender = stats::StatsSender::Find();
    // A player who scored in an earlier run may see adverts from the first game.
    if (shell::PlayerStats(world().prefs()).GetBestScore() >= 1) {
        EnoughScore();
    }
}

// After every root object has woken: the records are there.
void InterstitialAdDisplayer::Start() {
    _prefsManager = shell::GameEngine::Get().prefsManager.get();
    _timeToAd = 0;
    _showCount = 0;
    // Read before the next line clears it, or the previous run's value would be lost.
    _shownInPreviousSession = _prefsManager->GetInterstitialShown();
    _prefsManager->SetInterstitialShown(false);
}

void InterstitialAdDisplayer::Update() {
    // Stops at zero. With a pause of 120 seconds, loading may begin once 110 have passed.
    _timeToAd = std::max(0.0f, _timeToAd - static_cast<float>(world().time().deltaTime));
    if (!AdProvider->InterstitialAdIsLoaded() && !AdProvider->InterstitialAdIsLoading() &&
        !Showing && _timeToAd <= PRELOAD_SECONDS && _enoughScore) {
        AdProvider->LoadInterstitialAd();
    }
}

bool InterstitialAdDisplayer::ShouldBeShown() const {
    return _timeToAd <= READY_SECONDS && AdProvider->InterstitialAdIsLoaded();
}

void InterstitialAdDisplayer::Show(const std::optional<std::string>& place) {
    // Only the first show writes the preference; later ones just raise the count.
    if (_showCount++ == 0) {
        _prefsManager->SetInterstitialShown(true);
    }
    if (_statsSender) {
        if (place) {
            _statsSender->Event("ad_interstitial", {{"place", *place}});
        } else {
            _statsSender->Event("ad_interstitial");
        }
    }
    StartRoutine(ShowRoutine());
}

engine::Routine InterstitialAdDisplayer::ShowAndWait(std::string place) {
    Show(place);
    engine::WaitWhile showing{[this] { return Showing; }};
    co_await showing;
}

engine::Routine InterstitialAdDisplayer::ShowRoutine() {
    Showing = true;
    InterstitialBackground->Show();
    engine::WaitUntil displayed{[this] { return InterstitialBackground->displayed; }};
    co_await displayed;
    const std::shared_ptr<InterstitialAdStatus> status = AdProvider->ShowInterstitialAd();
    // The lambda holds its own shared pointer, so the status lives as long as the wait.
    engine::WaitWhile showing{
        [status] { return status->Status == InterstitialAdStatusEnum::SHOWING; }};
    co_await showing;
    InterstitialBackground->Hide();
    Showing = false;
    // The pause counts from the advert's close, not its start.
    _timeToAd = static_cast<float>(RequiredSecondsBetweenAds);
}

}  // namespace kolbrisk::ads
