// A daily game's place among the games of its day, as the score service answers it, and the
// caption the game-over panel shows for it.
#pragma once

#include <cstdint>
#include <string>

namespace kolbrisk::protocol {

struct DailyPosition {
    std::string Day;        // "YYYYMMDD", UTC
    int32_t Position = 0;   // 1 is the day's best; equal scores share a place
    int32_t Count = 0;      // the day's games, this one included

    // "12th of 340".
    std::string Caption() const;
    // "1st", "2nd", "3rd", "4th", "11th", "12th", "13th", "21st", ...
    static std::string Ordinal(int32_t n);

    friend bool operator==(const DailyPosition&, const DailyPosition&) = default;
};

}  // namespace kolbrisk::protocol
