#include "ads/RewardedUnit.h"

#include "ads/AdSdk.h"

namespace kolbrisk::ads {

void RewardedUnit::SetRewardHandler(Handler earned) {
    std::lock_guard lock(_rewardLock);
    _onEarned = std::move(earned);
}

// A destroyed unit earns nothing: its advert is gone from the game's side.
void RewardedUnit::ReportEarnedReward() {
    Handler handler;
    {
        std::lock_guard lock(_rewardLock);
        if (IsDestroyed()) {
            return;
        }
        handler = _onEarned;
    }
    if (handler) {
        handler();
    }
}

void RewardedUnit::Present() {
    Sdk().ShowRewarded(std::static_pointer_cast<RewardedUnit>(shared_from_this()));
}

}  // namespace kolbrisk::ads
