#include "protocol/DailyPosition.h"

namespace kolbrisk::protocol {

std::string DailyPosition::Ordinal(int32_t n) {
    const int32_t lastTwo = n % 100;
    const char* suffix = "th";
    // 11, 12 and 13 take "th" like the teens they sound like.
    if (lastTwo < 11 || lastTwo > 13) {
        switch (n % 10) {
            case 1: suffix = "st"; break;
            case 2: suffix = "nd"; break;
            case 3: suffix = "rd"; break;
            default: break;
        }
    }
    return std::to_string(n) + suffix;
}

std::string DailyPosition::Caption() const {
    return Ordinal(Position) + " of " + std::to_string(Count);
}

}  // namespace kolbrisk::protocol
