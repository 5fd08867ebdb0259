// One rewarded unit of the stand-in advertising SDK: an interstitial unit whose advert, watched
// to its end, also reports that the player earned the reward, on the SDK's thread and before
// the close.
#pragma once

#include "ads/InterstitialUnit.h"

namespace kolbrisk::ads {

class RewardedUnit : public InterstitialUnit {
public:
    using InterstitialUnit::InterstitialUnit;

    // Runs on the SDK's thread; set it before loading.
    void SetRewardHandler(Handler earned);
    // The SDK's side, on its thread.
    void ReportEarnedReward();

protected:
    void Present() override;

private:
    std::mutex _rewardLock;
    Handler _onEarned;
};

}  // namespace kolbrisk::ads
