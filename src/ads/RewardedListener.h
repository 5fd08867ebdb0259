// What a rewarded advert pays out to: called on the main thread once the player has earned
// the reward.
#pragma once

namespace kolbrisk::ads {

class RewardedListener {
public:
    virtual ~RewardedListener() = default;
    virtual void OnRewarded() = 0;
};

}  // namespace kolbrisk::ads
