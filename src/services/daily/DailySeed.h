// The daily game's seed: one per UTC day, the same for every player, derived from the day and a
// secret of the service, so that no one can search a day's board before that day begins.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kolbrisk::services {

class DailySeed {
public:
    // The secret's bytes; a service keeps them in a file of its own, never in the code.
    explicit DailySeed(std::vector<uint8_t> secret);

    bool HasSecret() const { return !_secret.empty(); }

    // The seed of `day` ("YYYYMMDD", a calendar date); none when the text is no such date. Never
    // a seed from which no game starts.
    std::optional<int32_t> ForDay(std::string_view day) const;

    // 00:00 UTC of `day` in seconds since 1970-01-01; none when the text is no calendar date.
    static std::optional<int64_t> DayStart(std::string_view day);
    // The "YYYYMMDD" of the UTC day holding `seconds`.
    static std::string DayOf(int64_t seconds);

private:
    std::vector<uint8_t> _secret;
};

}  // namespace kolbrisk::services
