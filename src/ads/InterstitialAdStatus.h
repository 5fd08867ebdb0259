// The state of one interstitial show, kept by its caller and polled once per frame.
#pragma once

#include <cstdint>

namespace kolbrisk::ads {

enum class InterstitialAdStatusEnum : int32_t { NONE = 0, SHOWING = 1, CLOSED = 2 };

struct InterstitialAdStatus {
    InterstitialAdStatusEnum Status = InterstitialAdStatusEnum::SHOWING;
};

}  // namespace kolbrisk::ads
