// The location service's verdict on whether the device is in the advertising-consent region,
// as known in this run.
#pragma once

#include <cstdint>

namespace kolbrisk::shell {

enum class GdprLocation : int32_t {
    NONE = 0,      // not asked
    FETCHING = 1,  // the request is under way
    YES = 2,       // in the consent region
    NO = 3,
    UNKNOWN = 4,  // the service gave no verdict
    ERROR = 5,    // no usable answer
};

}  // namespace kolbrisk::shell
