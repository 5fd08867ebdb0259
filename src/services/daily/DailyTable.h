// The daily games' table: every stored game whose seed is some day's seed counts for that day,
// whenever it arrived. Fed from the store by id like the rank index, so every service instance
// on one database ranks the same games; a day's scores are kept in order for its positions.
#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

#include "services/daily/DailySeed.h"
#include "services/operations/ServiceClock.h"
#include "services/store/ServiceStore.h"

namespace kolbrisk::services {

// Where one score stands among a day's games: 1 is the best; equal scores share a position.
struct DailyStanding {
    std::string day;
    int64_t position = 0;
    int64_t count = 0;
};

struct DailySummary {
    int64_t games = 0;
    std::optional<int32_t> best;
    // The store's id of the first game to reach the best score; none while no game counts.
    std::optional<int64_t> bestId;
};

class DailyTable {
public:
    // The first day whose seed is looked for: no daily game was played before it.
    static constexpr const char* FIRST_DAY = "20260101";

    // A day's newest scores, up to `tailLimit` of them, are counted one by one before they are
    // merged in with the others.
    DailyTable(DailySeed seed, ServiceClock now, size_t tailLimit = 1024);

    // Adds the rows stored since the last call; false when the store failed. Safe from any thread.
    bool CatchUp(ServiceStore& store);
    void Add(std::span<const RankRow> rows);
    // The highest id looked at.
    int64_t LastId() const;

    // How `score` stands in the table of the day whose seed is `seed`; none for a seed that is no
    // begun day's (an ordinary game). The score's own game is expected to be counted already.
    std::optional<DailyStanding> Standing(int32_t seed, int32_t score);
    // The games counted for `day` ("YYYYMMDD") and the best of them.
    DailySummary Summary(const std::string& day) const;

private:
    // Learns the seeds of every day up to the one holding `seconds`: one digest per new day.
    void KnowDaysUntil(int64_t seconds);

    const DailySeed _seed;
    const ServiceClock _now;
    const int64_t _firstDay;  // days since 1970
    const size_t _tailLimit;
    mutable std::mutex _lock;
    int64_t _knownUntil;  // the last day whose seed is in `_dayOfSeed`
    std::unordered_map<int32_t, int64_t> _dayOfSeed;
    // A day's scores: in increasing order up to `sorted`, then the newest as they came, merged in
    // once there are many, so that a busy day costs no move of all its scores for every game.
    struct DayScores {
        std::vector<int32_t> scores;
        size_t sorted = 0;
    };
    std::map<int64_t, DayScores> _scores;  // by day
    std::map<int64_t, RankRow> _bestRow;  // by day: its first game of the best score
    int64_t _lastId = 0;
    std::mutex _catchingUp;  // one reader of the store at a time
};

}  // namespace kolbrisk::services
