// The player's advertising-consent status, stored as an int under "ads_status".
#pragma once

#include <cstdint>

namespace kolbrisk::shell {

enum class AdsStatus : int32_t {
    UNKNOWN = 0,
    NOT_GDPR = 1,  // outside the consent region
    GDPR = 2,      // consent required, not yet given
    GDPR_PERSONALIZED = 3,
    GDPR_NONPERSONALIZED = 4,
};

}  // namespace kolbrisk::shell
