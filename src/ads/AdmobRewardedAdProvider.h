// The rewarded unit's side of the advert facade: a fresh SDK unit for every load, whose events
// (loaded, failed, closed, reward earned; on the SDK's thread) are only queued for the main
// thread, where they change the flags, back off after a failure, close the current show and
// hand the reward to the listener of that show.
#pragma once

#include <memory>
#include <string>

#include "ads/AdRequestBuilder.h"
#include "ads/RewardedAdStatus.h"

namespace kolbrisk::shell {
class Gdpr;
class MainThreadExecutor;
}  // namespace kolbrisk::shell

namespace kolbrisk::ads {

class AdProvider;
class AdSdk;
class RewardedListener;
class RewardedUnit;

class AdmobRewardedAdProvider {
public:
    AdmobRewardedAdProvider(AdProvider& adProvider, const shell::Gdpr& gdpr,
                            shell::MainThreadExecutor& executor, AdSdk& sdk, std::string unitId);
    ~AdmobRewardedAdProvider();

    bool IsLoaded = false;
    bool IsLoading = false;

    // Asks for an advert unless consent forbids it or one is loading, loaded or on screen.
    void Load();
    // Keeps `listener` until the close. With nothing loaded the show closes on the next frame,
    // unrewarded.
    std::shared_ptr<RewardedAdStatus> Show(RewardedListener* listener);

    // The current unit's events; callable from any thread.
    void HandleAdLoaded();
    void HandleAdFailedToLoad();
    void HandleAdClosed();
    void HandleUserEarnedReward();

    const std::string& UnitId() const { return _unitId; }

private:
    void OnClosed();

    AdProvider* _adProvider;
    const shell::Gdpr* _gdpr;
    shell::MainThreadExecutor* _mainThreadExecutor;
    AdSdk* _sdk;
    AdRequestBuilder _adRequestBuilder;
    std::shared_ptr<RewardedUnit> _unit;
    std::shared_ptr<RewardedAdStatus> _currentAdStatus;
    RewardedListener* _rewardedListener = nullptr;
    std::string _unitId;
};

}  // namespace kolbrisk::ads
