// How the game writes the numbers it shows: scores with their digits in groups of three, and
// percentages with one decimal digit. Shared by the score texts and the online-score screens.
#pragma once

#include <string>

namespace kolbrisk::protocol {

class NumberFormat {
public:
    // Decimal digits in groups of three separated by a space, "-" before negatives:
    // 1234567 is "1 234 567".
    static std::string formatNumber(int score);
    // One decimal digit, rounded half away from zero ("12.3"); with `removeZeroAfterDot`, a
    // text ending in 0 drops its decimals ("12").
    static std::string formatPercent(float percent, bool removeZeroAfterDot);
};

}  // namespace kolbrisk::protocol
