#include "ads/AdmobRewardedAdProvider.h"

#include "ads/AdProvider.h"
#include "ads/RewardedListener.h"
#include "shell/Gdpr.h"
#include "shell/MainThreadExecutor.h"

namespace kolbrisk::ads {

AdmobRewardedAdProvider::AdmobRewardedAdProvider(AdProvider& adProvider, const shell::Gdpr& gdpr,
                                                 shell::MainThreadExecutor& executor)
    : _adProvider(&adProvider),
      _gdpr(&gdpr),
      _mainThreadExecutor(&executor),
      _adRequestBuilder(gdpr) {}

void AdmobRewardedAdProvider::Load() {
    if (!_gdpr->CanLoadAd || IsLoading || IsLoaded) {
        return;
    }
    IsLoading = true;
}

std::shared_ptr<RewardedAdStatus> AdmobRewardedAdProvider::Show(RewardedListener* listener) {
    _rewardedListener = listener;
    _currentAdStatus = std::make_shared<RewardedAdStatus>();
    // Nothing can be on screen without a unit: left alone, the show would block play and keep
    // the sound muted for good.
    _mainThreadExecutor->RunLater([this] { OnClosed(); });
    IsLoaded = false;
    return _currentAdStatus;
}

void AdmobRewardedAdProvider::HandleAdLoaded() {
    _mainThreadExecutor->RunLater([this] {
        IsLoaded = true;
        IsLoading = false;
    });
}

void AdmobRewardedAdProvider::HandleAdFailedToLoad() {
    _mainThreadExecutor->RunLater([this] {
        IsLoading = false;
        _adProvider->RewardedAdFailedToLoad();
    });
}

void AdmobRewardedAdProvider::HandleAdClosed() {
    _mainThreadExecutor->RunLater([this] { OnClosed(); });
}

void AdmobRewardedAdProvider::HandleUserEarnedReward() {
    _mainThreadExecutor->RunLater([this] {
        if (_rewardedListener) {
            _rewardedListener->OnRewarded();
        }
    });
}

void AdmobRewardedAdProvider::OnClosed() {
    if (_currentAdStatus) {
        _currentAdStatus->Status = RewardedAdStatusEnum::CLOSED;
    }
    _adProvider->OnRewardedAdClosed();
    _rewardedListener = nullptr;
}

}  // namespace kolbrisk::ads
