#include "services/daily/DailyTable.h"

#include <algorithm>

#include "services/store/StoreFeed.h"

namespace kolbrisk::services {

namespace {

constexpr int64_t DAY = 24 * 60 * 60;

int64_t DayIndex(int64_t seconds) {
    return seconds / DAY - (seconds % DAY < 0 ? 1 : 0);
}

}  // namespace

DailyTable::DailyTable(DailySeed seed, ServiceClock now, size_t tailLimit)
    : _seed(std::move(seed)),
      _now(std::move(now)),
      _firstDay(*DailySeed::DayStart(FIRST_DAY) / DAY),
      _tailLimit(tailLimit),
      _knownUntil(_firstDay - 1) {}

void DailyTable::KnowDaysUntil(int64_t seconds) {
    // Without a secret there is no daily game, and every seed would be guessable.
    if (!_seed.HasSecret()) {
        return;
    }
    const int64_t last = DayIndex(seconds);
    for (; _knownUntil < last; ++_knownUntil) {
        const int64_t day = _knownUntil + 1;
        // Two days sharing a seed (odds of one in millions a year) leave it the earlier day's.
        _dayOfSeed.emplace(*_seed.ForDay(DailySeed::DayOf(day * DAY)), day);
    }
}

bool DailyTable::CatchUp(ServiceStore& store) {
    std::lock_guard reading(_catchingUp);
    {
        std::lock_guard lock(_lock);
        KnowDaysUntil(_now());
    }
    return ReadNewRows(
        store,
        [this] {
            std::lock_guard lock(_lock);
            return _lastId;
        },
        [this](std::span<const RankRow> rows) { Add(rows); });
}

int64_t DailyTable::LastId() const {
    std::lock_guard lock(_lock);
    return _lastId;
}

void DailyTable::Add(std::span<const RankRow> rows) {
    std::lock_guard lock(_lock);
    for (const RankRow& row : rows) {
        if (row.id <= _lastId) {
            continue;
        }
        _lastId = row.id;
        // Another instance's clock may run a little ahead of ours.
        KnowDaysUntil(row.createdAt);
        const auto day = _dayOfSeed.find(row.seed);
        if (day == _dayOfSeed.end()) {
            continue;
        }
        DayScores& scores = _scores[day->second];
        scores.scores.push_back(row.score);
        // Rows come in id order: an equal score later keeps the first game as the day's best.
        const auto best = _bestRow.find(day->second);
        if (best == _bestRow.end() || row.score > best->second.score) {
            _bestRow[day->second] = row;
        }
        if (scores.scores.size() - scores.sorted > _tailLimit) {
            const auto middle = scores.scores.begin() + static_cast<std::ptrdiff_t>(scores.sorted);
            std::sort(middle, scores.scores.end());
            std::inplace_merge(scores.scores.begin(), middle, scores.scores.end());
            scores.sorted = scores.scores.size();
        }
    }
}

std::optional<DailyStanding> DailyTable::Standing(int32_t seed, int32_t score) {
    std::lock_guard lock(_lock);
    KnowDaysUntil(_now());
    const auto day = _dayOfSeed.find(seed);
    if (day == _dayOfSeed.end()) {
        return std::nullopt;
    }
    DailyStanding standing;
    standing.day = DailySeed::DayOf(day->second * DAY);
    const auto scores = _scores.find(day->second);
    if (scores != _scores.end()) {
        const std::vector<int32_t>& s = scores->second.scores;
        const auto sortedEnd = s.begin() + static_cast<std::ptrdiff_t>(scores->second.sorted);
        int64_t higher = sortedEnd - std::upper_bound(s.begin(), sortedEnd, score);
        for (auto tail = sortedEnd; tail != s.end(); ++tail) {
            higher += *tail > score;
        }
        standing.count = static_cast<int64_t>(s.size());
        standing.position = 1 + higher;
    } else {
        standing.position = 1;
    }
    return standing;
}

DailySummary DailyTable::Summary(const std::string& day) const {
    const std::optional<int64_t> start = DailySeed::DayStart(day);
    DailySummary summary;
    if (!start) {
        return summary;
    }
    std::lock_guard lock(_lock);
    const auto scores = _scores.find(*start / DAY);
    if (scores != _scores.end() && !scores->second.scores.empty()) {
        summary.games = static_cast<int64_t>(scores->second.scores.size());
        const RankRow& best = _bestRow.at(*start / DAY);
        summary.best = best.score;
        summary.bestId = best.id;
    }
    return summary;
}

}  // namespace kolbrisk::services
