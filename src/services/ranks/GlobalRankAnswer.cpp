#include "services/ranks/GlobalRankAnswer.h"

#include <algorithm>
#include <climits>

#include "protocol/NumberFormat.h"

namespace kolbrisk::services {

namespace {

using nlohmann::json;
using protocol::NumberFormat;

float Percent(int64_t part, int64_t total) {
    return total > 0
               ? static_cast<float>(100.0 * static_cast<double>(part) / static_cast<double>(total))
               : 0.0f;
}

json Bucket(std::string label, int64_t count, int64_t total) {
    return {{"label", std::move(label)},
            {"percent", NumberFormat::formatPercent(Percent(count, total), false)}};
}

}  // namespace

std::string GlobalRankAnswer::RangeLabel(size_t i) {
    const int32_t low = SCORE_RANGES[i];
    if (i + 1 == SCORE_RANGES.size()) {
        return NumberFormat::formatNumber(low) + "+";
    }
    return NumberFormat::formatNumber(low) + " \u2013 " +
           NumberFormat::formatNumber(SCORE_RANGES[i + 1] - 1);
}

float GlobalRankAnswer::HigherThanPercent(const PeriodCounts& counts) {
    return Percent(counts.below, counts.total);
}

json GlobalRankAnswer::Comparison(const PeriodCounts& counts) {
    // Capped: the game reads 32-bit counts.
    const auto count32 = [](int64_t n) {
        return static_cast<int32_t>(std::min<int64_t>(n, INT32_MAX));
    };
    return json{{"higherThan", count32(counts.below)},
                {"lowerThan", count32(counts.above)},
                {"higherThanPercent", Percent(counts.below, counts.total)},
                {"lowerThanPercent", Percent(counts.above, counts.total)}};
}

json GlobalRankAnswer::Build(const RankIndex& ranks, int32_t score, const std::string& shareId,
                            int64_t now) {
    json answer = json::object();
    const std::pair<const char*, int> periods[] = {{"24h", 1}, {"7d", 7}, {"28d", 28}};
    for (const auto& [suffix, days] : periods) {
        const PeriodSummary period = ranks.Summarize(now - days * DAY, now, score);
        json scoreDistribution = json::array();
        for (size_t i = 0; i < period.ranges.size(); ++i) {
            scoreDistribution.push_back(
                Bucket(RangeLabel(i), period.ranges[i], period.counts.total));
        }
        json numberDistribution = json::array();
        for (const auto& [number, count] : period.numbers) {
            numberDistribution.push_back(
                Bucket(std::to_string(number), count, period.counts.total));
        }
        answer[std::string("comparison") + suffix] = Comparison(period.counts);
        answer[std::string("scoreDistribution") + suffix] = std::move(scoreDistribution);
        answer[std::string("numberDistribution") + suffix] = std::move(numberDistribution);
    }
    answer["shareId"] = shareId;
    return answer;
}

}  // namespace kolbrisk::services
