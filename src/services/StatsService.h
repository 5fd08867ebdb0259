// The usage-statistics service: hands out sessions ("init") and records what the game reports
// under them ("start", "event", "playing"), answering "ok" once it is stored.
#pragma once

#include <string>

#include "services/ServiceAnswer.h"
#include "services/ServiceClock.h"
#include "services/ServiceStore.h"

namespace kolbrisk::services {

class StatsService {
public:
    static constexpr size_t KEY_LENGTH = 6;

    StatsService(ServiceStore& store, ServiceClock now = SystemNow);

    // A fresh 6-character session key followed by the 8-character day stamp (YYYYMMDD, UTC).
    ServiceAnswer Init();
    // "start", "event" or "playing" under session `sessionKey`, with the request's query as it
    // arrived. A key that "init" never handed out is refused.
    ServiceAnswer Record(const std::string& action, const std::string& sessionKey,
                         const std::string& query);

    static std::string DayStamp(int64_t secondsSinceEpoch);

private:
    ServiceStore& _store;
    ServiceClock _now;
};

}  // namespace kolbrisk::services
