// One line of the scores file: file time, score, highest number and the three percentages,
// joined by "#", without the line feed.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>

#include "shell/GameScore.h"

namespace kolbrisk::shell {

class GameScoreSerializer {
public:
    static std::string Serialize(const GameScore& gameScore);

    // 100-nanosecond intervals since 1601-01-01 00:00:00 UTC.
    static int64_t ToFileTime(std::chrono::system_clock::time_point time);
    // Fixed point with one decimal digit, midpoints away from zero, a point as separator and no
    // digit grouping: -1 gives "-1.0", 87.25 gives "87.3".
    static std::string FormatN1(float value);
};

}  // namespace kolbrisk::shell
