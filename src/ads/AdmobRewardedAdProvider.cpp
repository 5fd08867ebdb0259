/*
 * Takes a rewarded advert from load to close and passes its reward on. The Handle methods are the
 * unit's handlers: they queue a step on the executor, and the flags, the listener and AdProvider
 * are touched in that step. The reward and the close are separate steps, and the reward has to run
 * first, because OnClosed forgets the listener. The caller of Show follows the show through the
 * returned status.
 */
#include "ads/AdmobRewardedAdProvider.h"

#include "ads/AdProvider.h"
#include "ads/AdSdk.h"
#include "ads/RewardedListener.h"
#include "ads/RewardedUnit.h"
#include "shell/Gdpr.h"
#include "shell/MainThreadExecutor.h"

namespace kolbrisk::ads {

AdmobRewardedAdProvider::AdmobRewardedAdProvider(AdProvider& adProvider, const shell::Gdpr& gdpr,
                                                 shell::MainThreadExecutor& executor, AdSdk& sdk,
                                                 std::string unitId)
    : _adProvider(&adProvider),
      _gdpr(&gdpr),
      _mainThreadExecutor(&executor),
      _sdk(&sdk),
      _adRequestBuilder(gdpr),
      _unitId(std::move(unitId)) {}

AdmobRewardedAdProvider::~AdmobRewardedAdProvider() {
    if (_unit) {
        _unit->Destroy();
    }
}

void AdmobRewardedAdProvider::Load() {
    if (!_gdpr->CanLoadAd || IsLoading || IsLoaded) {
        return;
    }
    // Replacing the unit of an advert on screen would lose its reward and its close.
    if (_currentAdStatus && _currentAdStatus->Status == RewardedAdStatusEnum::SHOWING) {
        return;
    }
    if (_unit) {
        _unit->Destroy();  // its handlers are dropped, so its late answers never arrive
    }
    _unit = _sdk->CreateRewarded(_unitId);
    _unit->SetHandlers([this] { HandleAdLoaded(); },
                       [this](const std::string&) { HandleAdFailedToLoad(); },
                       [this] { HandleAdClosed(); });
    _unit->SetRewardHandler([this] { HandleUserEarnedReward(); });
    // Set before LoadAd, so that the answer, queued for later, clears it and not the other way
    // round.
    IsLoading = true;
    _unit->LoadAd(_adRequestBuilder.Build());
}

std::shared_ptr<RewardedAdStatus> AdmobRewardedAdProvider::Show(RewardedListener* listener) {
    // Held as a plain pointer until OnClosed clears it, so the listener has to outlive the show.
    _rewardedListener = listener;
    _currentAdStatus = std::make_shared<RewardedAdStatus>();
    if (_unit && _unit->IsLoaded()) {
        _unit->Show();
    } else {
        // Left alone, a show with nothing on screen would block play and keep the sound muted
        // for good.
        _mainThreadExecutor->RunLater([this] { OnClosed(); });
    }
    // Cleared whether or not an advert was there, so the next Load can ask for a fresh one once
    // this show is closed.
    IsLoaded = false;
    return _currentAdStatus;
}

void AdmobRewardedAdProvider::HandleAdLoaded() {
    // The flags are plain bools that the main thread reads, so they are written in the queued step
    // and not on the SDK's thread.
    _mainThreadExecutor->RunLater([this] {
        IsLoaded = true;
        IsLoading = false;
    });
}

void AdmobRewardedAdProvider::HandleAdFailedToLoad() {
    _mainThreadExecutor->RunLater([this] {
        IsLoading = false;
        // AdProvider sets the retry time from its own clock, which belongs to the main thread, so
        // this call is queued as well.
        _adProvider->RewardedAdFailedToLoad();
    });
}

void AdmobRewardedAdProvider::HandleAdClosed() {
    _mainThreadExecutor->RunLater([this] { OnClosed(); });
}

void AdmobRewardedAdProvider::HandleUserEarnedReward() {
    _mainThreadExecutor->RunLater([this] {
        // A show may be started with a null listener; its reward is then dropped.
        if (_rewardedListener) {
            _rewardedListener->OnRewarded();
        }
    });
}

void AdmobRewardedAdProvider::OnClosed() {
    // The status is null until the first Show. AdProvider is told in either case, since its block
    // has to be lifted.
    if (_currentAdStatus) {
        _currentAdStatus->Status = RewardedAdStatusEnum::CLOSED;
    }
    _adProvider->OnRewardedAdClosed();
    _rewardedListener = nullptr;
}

}  // namespace kolbrisk::ads
