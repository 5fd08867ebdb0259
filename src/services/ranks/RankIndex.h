// The stored scores' ranks, counted in memory. Scores sit in time buckets of a day, an hour and a
// minute, each bucket's scores in order, so a sliding period is a few hundred whole buckets plus
// the seconds at its two ends: its exact counts cost the same at a thousand rows or ten million.
// Fed from the store by id and caught up before each answer, so every service instance on one
// database counts the same rows.
#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <shared_mutex>
#include <span>
#include <utility>
#include <vector>

#include "services/store/ServiceStore.h"

namespace kolbrisk::services {

// How one score stands among the scores of a period (the score's own row included in `total`).
struct PeriodCounts {
    int64_t total = 0;
    int64_t below = 0;  // scores lower than this one
    int64_t above = 0;  // scores higher than this one
};

struct PeriodSummary {
    PeriodCounts counts;
    // Element i counts scores from the index's bound i up to the next bound (the last one open
    // above); scores below the first bound are not counted.
    std::vector<int64_t> ranges;
    // Scores per highest number, in increasing order of the number.
    std::vector<std::pair<int32_t, int64_t>> numbers;
};

class RankIndex {
public:
    // `rangeBounds` in increasing order: the score ranges every summary counts. An hour's or a
    // day's newest scores, up to `tailLimit` of them, are kept unsorted and counted one by one;
    // a minute of more than `denseLimit` scores is kept by the second.
    explicit RankIndex(std::vector<int32_t> rangeBounds, size_t tailLimit = 1024,
                       size_t denseLimit = 2048);

    // Adds the rows stored since the last call; false when the store failed (the index keeps
    // what it holds and the next call tries again). Safe from any thread.
    bool CatchUp(ServiceStore& store);
    // Rows with ids above every id held; others are ones it already counts and are skipped.
    void Add(std::span<const RankRow> rows);

    // The scores created from `since` to `until` (seconds, both included) against `score`.
    PeriodSummary Summarize(int64_t since, int64_t until, int32_t score) const;
    int64_t Size() const;
    // The highest id counted.
    int64_t LastId() const;

private:
    // A minute keeps each score's second and highest number for the periods' two ends.
    struct Entry {
        int32_t score;
        int32_t maxNumber;
        uint8_t second;
    };
    struct Totals {
        std::vector<int64_t> ranges;
        std::vector<std::pair<int32_t, int64_t>> numbers;
    };
    struct Minute {
        std::vector<Entry> entries;  // by score, while the minute holds few
        Totals totals;
        // Once it holds many: each second's entries by score, each second's counts, and the
        // counts of the seconds before each second (61 of them), so that a period's end inside
        // the minute costs a search per second and one difference, not a pass over every row.
        std::vector<std::vector<Entry>> seconds;
        std::vector<Totals> secondTotals, before;
    };
    struct Span {
        std::vector<int32_t> scores;  // in order up to `sorted`, then as they came
        size_t sorted = 0;
        Totals totals;
    };

    void Count(Totals& totals, int32_t score, int32_t maxNumber) const;
    void AddWhole(PeriodSummary& summary, std::map<int32_t, int64_t>& numbers, const Totals& totals,
                  int64_t size, int64_t below, int64_t above) const;
    void AddSpan(PeriodSummary& summary, std::map<int32_t, int64_t>& numbers,
                 const std::map<int64_t, Span>& level, int64_t index, int32_t score) const;
    void AddMinute(PeriodSummary& summary, std::map<int32_t, int64_t>& numbers, int64_t index,
                   int64_t fromSecond, int64_t toSecond, int32_t score) const;
    void AddSeconds(PeriodSummary& summary, std::map<int32_t, int64_t>& numbers,
                    const Minute& minute, int64_t fromSecond, int64_t toSecond,
                    int32_t score) const;
    // Sorts in what a batch added to `minute`, and keeps it by the second once it holds many.
    void Settle(Minute& minute, size_t oldSize, const std::map<int64_t, size_t>& oldSeconds) const;

    const std::vector<int32_t> _bounds;
    const size_t _tailLimit;
    const size_t _denseLimit;
    mutable std::shared_mutex _lock;
    std::map<int64_t, Minute> _minutes;
    std::map<int64_t, Span> _hours, _days;
    int64_t _size = 0;
    int64_t _lastId = 0;
    std::mutex _catchingUp;  // one reader of the store at a time
};

}  // namespace kolbrisk::services
