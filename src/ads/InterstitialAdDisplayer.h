// When an interstitial may be shown, and the showing itself, on the root object
// "InterstitialAdDisplayer". Adverts come only to players who have ever scored, at most once per
// pause between adverts, a pause of minutes of play (not of time on the menu or away), owed
// across runs; the next one is fetched during the last seconds of that pause. The first opening
// of the game in a run shows one only when the last run's first opening did not. Every place
// that shows one asks ShouldBeShown(), calls Show(place), then waits while Showing.
#pragma once

#include <optional>
#include <string>

#include "engine/Component.h"
#include "engine/Node.h"
#include "engine/Routine.h"

namespace kolbrisk::shell {
class PrefsManager;
}

namespace kolbrisk::stats {
class StatsSender;
}

namespace kolbrisk::ads {

class AdProvider;
class InterstitialBackground;

class InterstitialAdDisplayer : public engine::Component {
public:
    static constexpr const char* NODE_NAME = "InterstitialAdDisplayer";
    // Seconds before the pause ends from which the next advert is fetched.
    static constexpr float PRELOAD_SECONDS = 10;
    // How close to the end of the pause counts as over.
    static constexpr float READY_SECONDS = 0.01f;

    static InterstitialAdDisplayer& Get();
    // The displayer of the app's root, when there is one (headless tools have none).
    static InterstitialAdDisplayer* Find();

    // Scene values.
    engine::Ref<ads::AdProvider> AdProvider;
    engine::Ref<ads::InterstitialBackground> InterstitialBackground;
    int RequiredSecondsBetweenAds = 240;  // seconds of play

    // From the backdrop's fade-in to the end of the advert.
    bool Showing = false;

    bool ShouldBeShown() const;
    // `place` names the occasion in the usage event.
    void Show(const std::optional<std::string>& place = std::nullopt);
    // Shows an advert at `place` and waits, frame by frame, until it has closed.
    engine::Routine ShowAndWait(std::string place);
    // Books `seconds` of play against the pause before the next advert.
    void Played(float seconds);
    // Whether the game's opening may show an advert: not the run's first opening when the last
    // run's first showed one, so no two launches in a row open on an advert.
    bool MayShowAtOpening() const { return _openedThisRun || !_advertAtLastLaunch; }
    // Shows an advert as the game opens, and waits until it has closed.
    engine::Routine ShowAtOpeningAndWait(std::string place);
    // The game has opened (with an advert or without): later openings are no launch.
    void GameOpened() { _openedThisRun = true; }
    // The player has scored: adverts may be fetched from now on.
    void EnoughScore() { _enoughScore = true; }
    bool ShownInPreviousSession() const { return _shownInPreviousSession; }
    // Exactly one interstitial so far in this run.
    bool ShownInThisSession() const { return _showCount == 1; }

    float TimeToAd() const { return _timeToAd; }
    bool HasEnoughScore() const { return _enoughScore; }

    void Awake() override;
    void Start() override;
    void Update() override;

private:
    engine::Routine ShowRoutine();
    // Keeps the pause still owed, so that a new run does not start it over.
    void KeepWait();

    shell::PrefsManager* _prefsManager = nullptr;
    engine::Ref<stats::StatsSender> _statsSender;
    bool _enoughScore = false;
    float _timeToAd = 0;
    int _showCount = 0;
    bool _shownInPreviousSession = false;
    bool _advertAtLastLaunch = false;
    bool _openedThisRun = false;
    // The owed pause as last kept, in whole seconds.
    int _keptWait = 0;
};

}  // namespace kolbrisk::ads
