// The state of one rewarded-advert show, kept by its caller and polled once per frame.
#pragma once

#include <cstdint>

namespace kolbrisk::ads {

enum class RewardedAdStatusEnum : int32_t { NONE = 0, SHOWING = 1, CLOSED = 2 };

struct RewardedAdStatus {
    RewardedAdStatusEnum Status = RewardedAdStatusEnum::SHOWING;
};

}  // namespace kolbrisk::ads
