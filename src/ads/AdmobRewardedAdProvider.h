// The rewarded unit's side of the advert facade. No rewarded unit is configured in this game,
// so a load only marks itself loading and nothing ever becomes loaded; the handlers are what a
// configured unit would call, from any thread, and they only queue for the main thread.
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
class RewardedListener;

class AdmobRewardedAdProvider {
public:
    AdmobRewardedAdProvider(AdProvider& adProvider, const shell::Gdpr& gdpr,
                            shell::MainThreadExecutor& executor);

    bool IsLoaded = false;
    bool IsLoading = false;

    void Load();
    // Keeps `listener` until the close. With nothing loaded the show closes on the next frame,
    // unrewarded.
    std::shared_ptr<RewardedAdStatus> Show(RewardedListener* listener);

    // The unit's events; callable from any thread.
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
    AdRequestBuilder _adRequestBuilder;
    std::shared_ptr<RewardedAdStatus> _currentAdStatus;
    RewardedListener* _rewardedListener = nullptr;
    std::string _unitId;  // none configured
};

}  // namespace kolbrisk::ads
