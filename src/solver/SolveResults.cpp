// Grouping of the solver's results: one count per group, its share rounded to whole percent with
// halves to the even neighbour, groups listed from the highest down.
#include "solver/SolveResults.h"

#include <cstddef>
#include <functional>
#include <map>

namespace kolbrisk::solver {

namespace {

// Floor division, so a bucket always starts at or below its value.
int32_t BucketStart(int32_t value, int32_t size) {
    int32_t q = value / size;
    if (value % size != 0 && value < 0) {
        q -= 1;
    }
    return q * size;
}

// count / total * 100 to the nearest whole number, exactly, halves to the even neighbour.
float Percent(int32_t count, size_t total) {
    const int64_t numerator = int64_t{100} * count;
    const auto denominator = static_cast<int64_t>(total);
    int64_t q = numerator / denominator;
    const int64_t twice = 2 * (numerator % denominator);
    if (twice > denominator || (twice == denominator && q % 2 != 0)) {
        q += 1;
    }
    return static_cast<float>(q);
}

// Counts of each group key, highest key first.
template <class KeyOf>
std::map<int32_t, int32_t, std::greater<>> Count(const std::vector<SolveResult>& results,
                                                 KeyOf keyOf) {
    std::map<int32_t, int32_t, std::greater<>> counts;
    for (const SolveResult& result : results) {
        counts[keyOf(result)] += 1;
    }
    return counts;
}

}  // namespace

std::vector<NumbersDistribution> SolveResults::GetHighestNumbersDistribution() const {
    std::vector<NumbersDistribution> list;
    for (auto [number, count] :
         Count(Results, [](const SolveResult& r) { return r.HighestNumber; })) {
        list.push_back({number, count, Percent(count, Results.size())});
    }
    return list;
}

std::vector<ScoresDistribution> SolveResults::GetScoreDistribution() const {
    std::vector<ScoresDistribution> list;
    for (auto [from, count] :
         Count(Results, [](const SolveResult& r) { return BucketStart(r.Score, SCORE_BUCKET); })) {
        list.push_back({from, from + SCORE_BUCKET, count, Percent(count, Results.size())});
    }
    return list;
}

std::vector<TurnsDistribution> SolveResults::GetTurnsDistribution() const {
    std::vector<TurnsDistribution> list;
    for (auto [from, count] :
         Count(Results, [](const SolveResult& r) { return BucketStart(r.Turn, TURN_BUCKET); })) {
        list.push_back({from, from + TURN_BUCKET, count, Percent(count, Results.size())});
    }
    return list;
}

}  // namespace kolbrisk::solver
