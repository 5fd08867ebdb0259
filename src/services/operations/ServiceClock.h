// The services' idea of now, in whole seconds since 1970-01-01 UTC; tests set their own.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>

namespace kolbrisk::services {

using ServiceClock = std::function<int64_t()>;

inline int64_t SystemNow() {
    return std::chrono::duration_cast<std::chrono::seconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

}  // namespace kolbrisk::services
