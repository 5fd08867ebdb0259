// The answer's keys map one to one onto GlobalRank's fields; every read checks its type so a
// damaged or hostile answer is refused as a whole.
#include "scores/GlobalRankSerializer.h"

#include "engine/JsonReader.h"

namespace kolbrisk::scores {

namespace {

using nlohmann::json;

// The answer is three levels deep; a little room for extra keys the service may add.
constexpr int MAX_DEPTH = 16;

bool ReadComparison(const json& answer, const char* key, GlobalRankComparison& out) {
    auto it = answer.find(key);
    if (it == answer.end() || it->is_null()) {
        return true;
    }
    return it->is_object() && engine::ReadField(*it, "higherThan", out.HigherThan) &&
           engine::ReadField(*it, "lowerThan", out.LowerThan) &&
           engine::ReadField(*it, "higherThanPercent", out.HigherThanPercent) &&
           engine::ReadField(*it, "lowerThanPercent", out.LowerThanPercent);
}

bool ReadDistribution(const json& answer, const char* key, GlobalRankDistribution& out) {
    auto it = answer.find(key);
    if (it == answer.end() || it->is_null()) {
        return true;
    }
    if (!it->is_array()) {
        return false;
    }
    for (const json& bucket : *it) {
        GlobalRankDistributionValue value;
        if (!bucket.is_object() || !engine::ReadField(bucket, "label", value.Label) ||
            !engine::ReadField(bucket, "percent", value.Percent)) {
            return false;
        }
        out.push_back(std::move(value));
    }
    return true;
}

bool ReadDaily(const json& answer, std::optional<DailyPosition>& out) {
    auto it = answer.find("daily");
    if (it == answer.end() || it->is_null()) {
        return true;
    }
    DailyPosition daily;
    if (!it->is_object() || !engine::ReadField(*it, "day", daily.Day) ||
        !engine::ReadField(*it, "position", daily.Position) ||
        !engine::ReadField(*it, "count", daily.Count)) {
        return false;
    }
    // A place the panel could not show sensibly is no place at all.
    if (daily.Position >= 1 && daily.Count >= daily.Position) {
        out = daily;
    }
    return true;
}

}  // namespace

std::optional<GlobalRank> GlobalRankSerializer::Deserialize(std::string_view text) {
    std::optional<json> answer = engine::ParseJson(text, MAX_DEPTH);
    if (!answer || !answer->is_object()) {
        return std::nullopt;
    }
    GlobalRank rank;
    bool read = ReadComparison(*answer, "comparison24h", rank.Comparison24h) &&
                ReadComparison(*answer, "comparison7d", rank.Comparison7d) &&
                ReadComparison(*answer, "comparison28d", rank.Comparison28d) &&
                ReadDistribution(*answer, "scoreDistribution24h", rank.ScoreDistribution24h) &&
                ReadDistribution(*answer, "scoreDistribution7d", rank.ScoreDistribution7d) &&
                ReadDistribution(*answer, "scoreDistribution28d", rank.ScoreDistribution28d) &&
                ReadDistribution(*answer, "numberDistribution24h", rank.NumberDistribution24h) &&
                ReadDistribution(*answer, "numberDistribution7d", rank.NumberDistribution7d) &&
                ReadDistribution(*answer, "numberDistribution28d", rank.NumberDistribution28d) &&
                engine::ReadField(*answer, "shareId", rank.ShareId) &&
                ReadDaily(*answer, rank.Daily);
    if (!read) {
        return std::nullopt;
    }
    return rank;
}

}  // namespace kolbrisk::scores
