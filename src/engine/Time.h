// The clock of one world: frame duration, game time, real time, frame count and the fixed step.
// The loop advances it; nothing reads the system clock directly, so tests and tools can step it.
#pragma once

#include <cstdint>

namespace kolbrisk::engine {

struct Time {
    static constexpr double FIXED_DELTA_TIME = 1.0 / 50;
    // Frame durations above this are not fed to the fixed steps in full, so a stall does not
    // make the fixed-rate work run hundreds of times in one frame.
    static constexpr double MAXIMUM_DELTA_TIME = 1.0 / 3;

    double deltaTime = 0;          // game seconds of the current frame
    double time = 0;               // game seconds since the world started
    double realtimeSinceStartup = 0;
    int64_t frameCount = 0;        // 1 during the first frame
    double fixedTime = 0;
};

}  // namespace kolbrisk::engine
