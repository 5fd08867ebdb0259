// The answers behind the daily game and the watching of shared games: a day's seed, once the day
// has begun, and a stored game's seed and moves in the replay tool's input form.
#pragma once

#include <string>

#include "services/daily/DailySeed.h"
#include "services/daily/DailyTable.h"
#include "services/http/ServiceAnswer.h"
#include "services/operations/ServiceClock.h"
#include "services/store/ServiceStore.h"

namespace kolbrisk::services {

class DailyService {
public:
    // `table` counts the days' games for their summaries; it outlives the service.
    DailyService(ServiceStore& store, DailySeed seed, DailyTable& table, ServiceClock now);

    // GET /daily/<YYYYMMDD>: {"day": D, "seed": S, "games": N, "best": B or null}; 400 for no calendar date, 404 for a day that
    // has not begun in UTC (its board must not be searchable before then).
    ServiceAnswer Day(const std::string& day) const;

    // GET /s/<id>/game: {"seed": S, "moves": [[i1, i2], ...], "score": N} of a stored game;
    // 404 otherwise.
    ServiceAnswer SharedGame(const std::string& shareId) const;

private:
    ServiceStore& _store;
    DailySeed _seed;
    DailyTable& _table;
    ServiceClock _now;
};

}  // namespace kolbrisk::services
