#include "ads/InterstitialAdDisplayer.h"

#include <algorithm>
#include <cmath>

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
    _keptWait = std::min(_prefsManager->GetInterstitialWait(), RequiredSecondsBetweenAds);
    _timeToAd = static_cast<float>(_keptWait);
    _showCount = 0;
    _shownInPreviousSession = _prefsManager->GetInterstitialShown();
    _prefsManager->SetInterstitialShown(false);
    _advertAtLastLaunch = _prefsManager->GetInterstitialAtLaunch();
    _prefsManager->SetInterstitialAtLaunch(false);
}

void InterstitialAdDisplayer::Played(float seconds) {
    _timeToAd = std::max(0.0f, _timeToAd - std::max(0.0f, seconds));
    KeepWait();
}

// Written every 30 s of play and at the pause's end: a killed run owes a little more, never less.
void InterstitialAdDisplayer::KeepWait() {
    const int wait = static_cast<int>(std::ceil(_timeToAd));
    if (_prefsManager &&
        (wait == 0 ? _keptWait != 0 : _keptWait - wait >= 30 || wait > _keptWait)) {
        _keptWait = wait;
        _prefsManager->SetInterstitialWait(wait);
    }
}

void InterstitialAdDisplayer::Update() {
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

engine::Routine InterstitialAdDisplayer::ShowAtOpeningAndWait(std::string place) {
    if (!_openedThisRun) {
        _prefsManager->SetInterstitialAtLaunch(true);
    }
    co_await ShowAndWait(std::move(place));
}

engine::Routine InterstitialAdDisplayer::ShowRoutine() {
    Showing = true;
    InterstitialBackground->Show();
    engine::WaitUntil displayed{[this] { return InterstitialBackground->displayed; }};
    co_await displayed;
    const std::shared_ptr<InterstitialAdStatus> status = AdProvider->ShowInterstitialAd();
    engine::WaitWhile showing{
        [status] { return status->Status == InterstitialAdStatusEnum::SHOWING; }};
    co_await showing;
    InterstitialBackground->Hide();
    Showing = false;
    _timeToAd = static_cast<float>(RequiredSecondsBetweenAds);
    KeepWait();
}

}  // namespace kolbrisk::ads
