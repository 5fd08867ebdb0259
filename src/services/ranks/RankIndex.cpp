#include "services/ranks/RankIndex.h"

#include <algorithm>
#include <tuple>

#include "services/store/StoreFeed.h"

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

RankIndex::RankIndex(std::vector<int32_t> rangeBounds, size_t tailLimit, size_t denseLimit)
    : _bounds(std::move(rangeBounds)), _tailLimit(tailLimit), _denseLimit(denseLimit) {}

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

namespace {

// `to` plus or minus `from`, element by element; number counts that come to zero are left out.
void Combine(std::vector<int64_t>& to, const std::vector<int64_t>& from, int64_t sign) {
    if (to.size() < from.size()) {
        to.resize(from.size(), 0);
    }
    for (size_t i = 0; i < from.size(); ++i) {
        to[i] += sign * from[i];
    }
}

void Combine(std::vector<std::pair<int32_t, int64_t>>& to,
             const std::vector<std::pair<int32_t, int64_t>>& from, int64_t sign) {
    std::map<int32_t, int64_t> merged(to.begin(), to.end());
    for (const auto& [number, count] : from) {
        merged[number] += sign * count;
    }
    to.clear();
    for (const auto& [number, count] : merged) {
        if (count != 0) {
            to.emplace_back(number, count);
        }
    }
}

}  // namespace

void RankIndex::Add(std::span<const RankRow> rows) {
    std::unique_lock lock(_lock);
    // Old sizes of the minutes (and of the seconds of minutes kept by the second) this batch
    // touches, to merge each one's new rows once.
    std::map<int64_t, size_t> minutes;
    std::map<int64_t, std::map<int64_t, size_t>> seconds;
    for (const RankRow& row : rows) {
        if (row.id <= _lastId) {
            continue;
        }
        _lastId = row.id;
        ++_size;
        const int64_t m = FloorDiv(row.createdAt, MINUTE);
        Minute& minute = _minutes[m];
        const Entry entry{row.score, row.maxNumber, static_cast<uint8_t>(row.createdAt - m * MINUTE)};
        if (minute.seconds.empty()) {
            minutes.emplace(m, minute.entries.size());
            minute.entries.push_back(entry);
        } else {
            minutes.emplace(m, 0);
            std::vector<Entry>& second = minute.seconds[entry.second];
            seconds[m].emplace(entry.second, second.size());
            second.push_back(entry);
            Count(minute.secondTotals[entry.second], row.score, row.maxNumber);
        }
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
    static const std::map<int64_t, size_t> none;
    for (const auto& [index, oldSize] : minutes) {
        const auto touched = seconds.find(index);
        Settle(_minutes[index], oldSize, touched == seconds.end() ? none : touched->second);
    }
}

void RankIndex::Settle(Minute& minute, size_t oldSize,
                       const std::map<int64_t, size_t>& oldSeconds) const {
    const auto ByScore = [](const Entry& a, const Entry& b) { return a.score < b.score; };
    if (minute.seconds.empty()) {
        MergeTail(minute.entries, oldSize, ByScore);
        if (minute.entries.size() <= _denseLimit) {
            return;
        }
        // Taken apart by the second, each second's entries staying in score order.
        minute.seconds.assign(MINUTE, {});
        minute.secondTotals.assign(MINUTE, {});
        for (const Entry& e : minute.entries) {
            minute.seconds[e.second].push_back(e);
            Count(minute.secondTotals[e.second], e.score, e.maxNumber);
        }
        std::vector<Entry>().swap(minute.entries);
    } else {
        for (const auto& [second, size] : oldSeconds) {
            MergeTail(minute.seconds[static_cast<size_t>(second)], size, ByScore);
        }
    }
    minute.before.assign(MINUTE + 1, {});
    for (size_t s = 0; s < MINUTE; ++s) {
        minute.before[s + 1] = minute.before[s];
        Combine(minute.before[s + 1].ranges, minute.secondTotals[s].ranges, 1);
        Combine(minute.before[s + 1].numbers, minute.secondTotals[s].numbers, 1);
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
    if (!found->second.seconds.empty()) {
        AddSeconds(summary, numbers, found->second, fromSecond, toSecond, score);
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

void RankIndex::AddSeconds(PeriodSummary& summary, std::map<int32_t, int64_t>& numbers,
                           const Minute& minute, int64_t fromSecond, int64_t toSecond,
                           int32_t score) const {
    const auto less = [](const Entry& e, int32_t s) { return e.score < s; };
    const auto greater = [](int32_t s, const Entry& e) { return s < e.score; };
    int64_t size = 0, below = 0, above = 0;
    for (int64_t s = fromSecond; s < toSecond; ++s) {
        const std::vector<Entry>& entries = minute.seconds[static_cast<size_t>(s)];
        const auto low = std::lower_bound(entries.begin(), entries.end(), score, less);
        const auto high = std::upper_bound(low, entries.end(), score, greater);
        size += static_cast<int64_t>(entries.size());
        below += low - entries.begin();
        above += entries.end() - high;
    }
    Totals part = minute.before[static_cast<size_t>(toSecond)];
    Combine(part.ranges, minute.before[static_cast<size_t>(fromSecond)].ranges, -1);
    Combine(part.numbers, minute.before[static_cast<size_t>(fromSecond)].numbers, -1);
    AddWhole(summary, numbers, part, size, below, above);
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
