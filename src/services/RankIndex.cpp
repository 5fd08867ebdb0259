#include "services/RankIndex.h"

#include <algorithm>
#include <tuple>

#include "services/StoreFeed.h"

namespace kolbrisk::services {

namespace {

constexpr int64_t MINUTE = 60;
constexpr int64_t HOUR = 60 * MINUTE;
constexpr int64_t DAY = 24 * HOUR;

int64_t FloorDiv(int64_t a, int64_t b) {
    return a / b - (a % b != 0 && (a < 0) != (b < 0));
}

// Sorts the appended tail and merges it in: one linear pass per bucket and batch, not per row.
template <typename T, typename Less>
void MergeTail(std::vector<T>& sorted, size_t oldSize, Less less) {
    std::sort(sorted.begin() + static_cast<std::ptrdiff_t>(oldSize), sorted.end(), less);
    std::inplace_merge(sorted.begin(), sorted.begin() + static_cast<std::ptrdiff_t>(oldSize),
                       sorted.end(), less);
}

}  // namespace

RankIndex::RankIndex(std::vector<int32_t> rangeBounds, size_t tailLimit)
    : _bounds(std::move(rangeBounds)), _tailLimit(tailLimit) {}

int64_t RankIndex::Size() const {
    std::shared_lock lock(_lock);
    return _size;
}

int64_t RankIndex::LastId() const {
    std::shared_lock lock(_lock);
    return _lastId;
}

bool RankIndex::CatchUp(ServiceStore& store) {
    std::lock_guard reading(_catchingUp);
    return ReadNewRows(
        store,
        [this] {
            std::shared_lock lock(_lock);
            return _lastId;
        },
        [this](std::span<const RankRow> rows) { Add(rows); });
}

void RankIndex::Count(Totals& totals, int32_t score, int32_t maxNumber) const {
    if (totals.ranges.empty()) {
        totals.ranges.assign(_bounds.size(), 0);
    }
    const auto range = std::upper_bound(_bounds.begin(), _bounds.end(), score);
    if (range != _bounds.begin()) {
        ++totals.ranges[static_cast<size_t>(range - _bounds.begin() - 1)];
    }
    auto& numbers = totals.numbers;
    auto at = std::lower_bound(numbers.begin(), numbers.end(), maxNumber,
                               [](const auto& entry, int32_t n) { return entry.first < n; });
    if (at == numbers.end() || at->first != maxNumber) {
        at = numbers.insert(at, {maxNumber, 0});
    }
    ++at->second;
}

void RankIndex::Add(std::span<const RankRow> rows) {
    std::unique_lock lock(_lock);
    // Old sizes of the minutes this batch touches, to merge each minute's new rows once.
    std::map<int64_t, size_t> minutes;
    for (const RankRow& row : rows) {
        if (row.id <= _lastId) {
            continue;
        }
        _lastId = row.id;
        ++_size;
        const int64_t m = FloorDiv(row.createdAt, MINUTE);
        Minute& minute = _minutes[m];
        minutes.emplace(m, minute.entries.size());
        minute.entries.push_back(
            {row.score, row.maxNumber, static_cast<uint8_t>(row.createdAt - m * MINUTE)});
        Count(minute.totals, row.score, row.maxNumber);
        for (auto [level, length] : {std::pair(&_hours, HOUR), std::pair(&_days, DAY)}) {
            Span& span = (*level)[FloorDiv(row.createdAt, length)];
            span.scores.push_back(row.score);
            Count(span.totals, row.score, row.maxNumber);
            // The tail is merged in only once it is long: a bucket still filling (today, this
            // hour) would otherwise be merged whole for every row.
            if (span.scores.size() - span.sorted > _tailLimit) {
                MergeTail(span.scores, span.sorted, std::less<int32_t>());
                span.sorted = span.scores.size();
            }
        }
    }
    for (const auto& [index, oldSize] : minutes) {
        MergeTail(_minutes[index].entries, oldSize,
                  [](const Entry& a, const Entry& b) { return a.score < b.score; });
    }
}

void RankIndex::AddWhole(PeriodSummary& summary, std::map<int32_t, int64_t>& numbers,
                         const Totals& totals, int64_t size, int64_t below, int64_t above) const {
    summary.counts.total += size;
    summary.counts.below += below;
    summary.counts.above += above;
    for (size_t i = 0; i < totals.ranges.size(); ++i) {
        summary.ranges[i] += totals.ranges[i];
    }
    for (const auto& [number, count] : totals.numbers) {
        numbers[number] += count;
    }
}

void RankIndex::AddSpan(PeriodSummary& summary, std::map<int32_t, int64_t>& numbers,
                        const std::map<int64_t, Span>& level, int64_t index, int32_t score) const {
    const auto found = level.find(index);
    if (found == level.end()) {
        return;
    }
    const std::vector<int32_t>& scores = found->second.scores;
    const auto sortedEnd = scores.begin() + static_cast<std::ptrdiff_t>(found->second.sorted);
    const auto [low, high] = std::equal_range(scores.begin(), sortedEnd, score);
    int64_t below = low - scores.begin(), above = sortedEnd - high;
    for (auto tail = sortedEnd; tail != scores.end(); ++tail) {
        below += *tail < score;
        above += *tail > score;
    }
    AddWhole(summary, numbers, found->second.totals, static_cast<int64_t>(scores.size()), below,
             above);
}

void RankIndex::AddMinute(PeriodSummary& summary, std::map<int32_t, int64_t>& numbers,
                          int64_t index, int64_t fromSecond, int64_t toSecond,
                          int32_t score) const {
    const auto found = _minutes.find(index);
    if (found == _minutes.end()) {
        return;
    }
    const std::vector<Entry>& entries = found->second.entries;
    if (fromSecond == 0 && toSecond == MINUTE) {
        const auto less = [](const Entry& e, int32_t s) { return e.score < s; };
        const auto greater = [](int32_t s, const Entry& e) { return s < e.score; };
        const auto low = std::lower_bound(entries.begin(), entries.end(), score, less);
        const auto high = std::upper_bound(low, entries.end(), score, greater);
        AddWhole(summary, numbers, found->second.totals, static_cast<int64_t>(entries.size()),
                 low - entries.begin(), entries.end() - high);
        return;
    }
    // An end of the period: only some seconds of the minute count, one row at a time.
    for (const Entry& e : entries) {
        if (e.second < fromSecond || e.second >= toSecond) {
            continue;
        }
        ++summary.counts.total;
        summary.counts.below += e.score < score;
        summary.counts.above += e.score > score;
        const auto range = std::upper_bound(_bounds.begin(), _bounds.end(), e.score);
        if (range != _bounds.begin()) {
            ++summary.ranges[static_cast<size_t>(range - _bounds.begin() - 1)];
        }
        ++numbers[e.maxNumber];
    }
}

PeriodSummary RankIndex::Summarize(int64_t since, int64_t until, int32_t score) const {
    PeriodSummary summary;
    summary.ranges.assign(_bounds.size(), 0);
    std::map<int32_t, int64_t> numbers;
    std::shared_lock lock(_lock);
    // [since, until] as the half-open [t, end): the largest whole bucket that starts at t and
    // fits, else the seconds up to the next minute.
    int64_t t = since;
    const int64_t end = until + 1;
    while (t < end) {
        if (t % DAY == 0 && end - t >= DAY) {
            AddSpan(summary, numbers, _days, t / DAY, score);
            t += DAY;
        } else if (t % HOUR == 0 && end - t >= HOUR) {
            AddSpan(summary, numbers, _hours, t / HOUR, score);
            t += HOUR;
        } else {
            const int64_t minute = FloorDiv(t, MINUTE);
            const int64_t stop = std::min(end, (minute + 1) * MINUTE);
            AddMinute(summary, numbers, minute, t - minute * MINUTE, stop - minute * MINUTE,
                      score);
            t = stop;
        }
    }
    summary.numbers.assign(numbers.begin(), numbers.end());
    return summary;
}

}  // namespace kolbrisk::services
