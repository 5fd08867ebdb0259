// The answer's keys map one to one onto GlobalRank's fields. Each value is read on its own and
// leniently: a service that writes a count as 12.0 or a percent as a number still gives a rank,
// since refusing the whole answer would make the client resubmit the game for ever.
#include "protocol/GlobalRankSerializer.h"

#include "engine/JsonReader.h"

namespace kolbrisk::protocol {

namespace {

using nlohmann::json;

// The answer is three levels deep; a little room for extra keys the service may add.
constexpr int MAX_DEPTH = 16;

void ReadComparison(const json& answer, const char* key, GlobalRankComparison& out) {
    auto it = answer.find(key);
    if (it == answer.end() || !it->is_object()) {
        return;
    }
    engine::ReadLeniently(*it, "higherThan", out.HigherThan);
    engine::ReadLeniently(*it, "lowerThan", out.LowerThan);
    engine::ReadLeniently(*it, "higherThanPercent", out.HigherThanPercent);
    engine::ReadLeniently(*it, "lowerThanPercent", out.LowerThanPercent);
}

void ReadDistribution(const json& answer, const char* key, GlobalRankDistribution& out) {
    auto it = answer.find(key);
    if (it == answer.end() || !it->is_array()) {
        return;
    }
    // A bucket that is not an object keeps its place, empty, so the buckets after it stay in
    // the service's order.
    for (const json& bucket : *it) {
        GlobalRankDistributionValue value;
        if (bucket.is_object()) {
            engine::ReadLeniently(bucket, "label", value.Label);
            engine::ReadLeniently(bucket, "percent", value.Percent);
        }
        out.push_back(std::move(value));
    }
}

// A day's place the panel could not show sensibly (unreadable, or no place at all) is left out;
// the rest of the answer stands.
void ReadDaily(const json& answer, std::optional<DailyPosition>& out) {
    auto it = answer.find("daily");
    if (it == answer.end() || !it->is_object()) {
        return;
    }
    DailyPosition daily;
    engine::ReadLeniently(*it, "day", daily.Day);
    engine::ReadLeniently(*it, "position", daily.Position);
    engine::ReadLeniently(*it, "count", daily.Count);
    if (!daily.Day.empty() && daily.Position >= 1 && daily.Count >= daily.Position) {
        out = daily;
    }
}

}  // namespace

std::optional<GlobalRank> GlobalRankSerializer::Deserialize(std::string_view text) {
    std::optional<json> answer = engine::ParseJson(text, MAX_DEPTH);
    if (!answer || !answer->is_object()) {
        return std::nullopt;
    }
    GlobalRank rank;
    ReadComparison(*answer, "comparison24h", rank.Comparison24h);
    ReadComparison(*answer, "comparison7d", rank.Comparison7d);
    ReadComparison(*answer, "comparison28d", rank.Comparison28d);
    ReadDistribution(*answer, "scoreDistribution24h", rank.ScoreDistribution24h);
    ReadDistribution(*answer, "scoreDistribution7d", rank.ScoreDistribution7d);
    ReadDistribution(*answer, "scoreDistribution28d", rank.ScoreDistribution28d);
    ReadDistribution(*answer, "numberDistribution24h", rank.NumberDistribution24h);
    ReadDistribution(*answer, "numberDistribution7d", rank.NumberDistribution7d);
    ReadDistribution(*answer, "numberDistribution28d", rank.NumberDistribution28d);
    engine::ReadLeniently(*answer, "shareId", rank.ShareId);
    ReadDaily(*answer, rank.Daily);
    return rank;
}

}  // namespace kolbrisk::protocol
