/*
 * Turns the game's calls into jobs on one worker, from which the units report their events. A load
 * picks its answer and delay from the settings at the moment of the call. A show ends through a
 * close job, whether a house card was on screen or not. Destroying the component stops the worker,
 * and posts after that are ignored.
 */
#include "ads/AdSdk.h"

#include "ads/HouseInterstitial.h"
#include "ads/InterstitialUnit.h"
#include "ads/RewardedUnit.h"
#include "engine/Service.h"

namespace kolbrisk::ads {

AdSdk& AdSdk::Get() {
    return engine::GetService<AdSdk>(NODE_NAME);
}

void AdSdk::Initialize(std::function<void()> onInitialized) {
    ++_initializeCalls;
    // An empty callback is not posted, since calling an empty std::function throws; the call still
    // counts as an initialisation.
    if (onInitialized) {
        _worker.Post(std::move(onInitialized));
    }
}

std::shared_ptr<InterstitialUnit> AdSdk::CreateInterstitial(const std::string& unitId) {
    return std::make_shared<InterstitialUnit>(*this, unitId);
}

std::shared_ptr<RewardedUnit> AdSdk::CreateRewarded(const std::string& unitId) {
    return std::make_shared<RewardedUnit>(*this, unitId);
}

void AdSdk::Load(std::shared_ptr<InterstitialUnit> unit, const AdRequest& request) {
    _requests.push_back(request);
    switch (loadOutcome) {
        case AdLoadOutcome::Succeed:
            // The job holds a share of the unit, so the unit still exists when the delay has
            // passed, even if its owner has let go of it.
            _worker.Post([unit] { unit->ReportLoaded(); }, loadSeconds);
            break;
        case AdLoadOutcome::Fail:
            _worker.Post([unit] { unit->ReportFailedToLoad("No fill"); }, loadSeconds);
            break;
        case AdLoadOutcome::Delay:
            _worker.Post([unit] { unit->ReportLoaded(); }, delayedLoadSeconds);
            break;
    }
}

void AdSdk::Show(std::shared_ptr<InterstitialUnit> unit) {
    // The close is reported from the SDK's thread, like every other event.
    auto close = [this, unit] { _worker.Post([unit] { unit->ReportClosed(); }); };
    if (houseInterstitial) {
        houseInterstitial->Show(std::move(close));
    } else {
        // Without a card the close is posted at once, so the show still ends.
        close();
    }
}

// Both reports go through the one worker, so the reward always arrives before the close.
void AdSdk::ShowRewarded(std::shared_ptr<RewardedUnit> unit) {
    auto earned = [this, unit] { _worker.Post([unit] { unit->ReportEarnedReward(); }); };
    auto close = [this, unit] { _worker.Post([unit] { unit->ReportClosed(); }); };
    if (houseRewarded) {
        // The close callback goes first in the argument list, although the reward is the one
        // called first.
        houseRewarded->Show(std::move(close), std::move(earned));
    } else {
        earned();
        close();
    }
}

void AdSdk::OnDestroy() {
    _worker.Stop();
}

}  // namespace kolbrisk::ads
