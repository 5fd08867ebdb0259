// The score service's answer to a submitted game: for the last 24 hours, 7 days and 28 days, how
// the score compares with the period's scores and how scores and highest numbers are spread,
// plus the id that asks for a public link to the score. Shown as the service formats it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "protocol/DailyPosition.h"

namespace kolbrisk::protocol {

struct GlobalRankComparison {
    int32_t HigherThan = 0;
    int32_t LowerThan = 0;
    float HigherThanPercent = 0;  // 0 to 100
    float LowerThanPercent = 0;

    friend bool operator==(const GlobalRankComparison&, const GlobalRankComparison&) = default;
};

// One bucket of a distribution: caption and share, both already formatted by the service.
struct GlobalRankDistributionValue {
    std::string Label;
    std::string Percent;

    friend bool operator==(const GlobalRankDistributionValue&,
                           const GlobalRankDistributionValue&) = default;
};

using GlobalRankDistribution = std::vector<GlobalRankDistributionValue>;

struct GlobalRank {
    GlobalRankComparison Comparison24h;
    GlobalRankComparison Comparison7d;
    GlobalRankComparison Comparison28d;
    GlobalRankDistribution ScoreDistribution24h;
    GlobalRankDistribution ScoreDistribution7d;
    GlobalRankDistribution ScoreDistribution28d;
    GlobalRankDistribution NumberDistribution24h;
    GlobalRankDistribution NumberDistribution7d;
    GlobalRankDistribution NumberDistribution28d;
    std::string ShareId;
    // Only a daily game has one.
    std::optional<DailyPosition> Daily;

    // Without a share id there is nothing to ask a link for, so the game cannot be shared.
    bool CanShare() const { return !ShareId.empty(); }

    friend bool operator==(const GlobalRank&, const GlobalRank&) = default;
};

}  // namespace kolbrisk::protocol
