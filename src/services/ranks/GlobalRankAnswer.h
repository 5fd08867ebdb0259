// The score service's answer to an accepted game: for the last 24 hours, 7 days and 28 days,
// how the score compares with the period's scores and how scores and highest numbers spread,
// in the JSON the game reads, with the score's share id.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "services/ranks/RankIndex.h"

namespace kolbrisk::services {

class GlobalRankAnswer {
public:
    static constexpr int64_t DAY = 24 * 60 * 60;
    // The lower bounds of the score ranges shown, roughly doubling: most games end in the low
    // thousands, and a long game reaches the tens of thousands.
    static constexpr std::array<int32_t, 11> SCORE_RANGES = {0,    100,   200,   500,   1000,  2000,
                                                             5000, 10000, 20000, 50000, 100000};

    // The answer for `score`, already counted by `ranks`, as of `now` (seconds since 1970 UTC).
    static nlohmann::json Build(const RankIndex& ranks, int32_t score, const std::string& shareId,
                                int64_t now);

    // A period's comparison in the answer's form.
    static nlohmann::json Comparison(const PeriodCounts& counts);
    // The share of the period's scores that `counts`' score is higher than, 0 to 100.
    static float HigherThanPercent(const PeriodCounts& counts);

    // "1 000 – 1 999", "100 000+": the caption of score range i.
    static std::string RangeLabel(size_t i);
};

}  // namespace kolbrisk::services
