// The source of "now" for the player's records and the usage statistics, injectable so that
// tests see fixed times.
#pragma once

#include <chrono>
#include <functional>

namespace kolbrisk::engine {

// Returns the current time; std::chrono::system_clock counts UTC.
using UtcClock = std::function<std::chrono::system_clock::time_point()>;

inline std::chrono::system_clock::time_point SystemUtcNow() {
    return std::chrono::system_clock::now();
}

}  // namespace kolbrisk::engine
