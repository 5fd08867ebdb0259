// The usage-statistics service: hands out sessions ("init") and records what the game reports
// under them ("start", "event", "playing"), answering "ok" once it is stored. Bounded on every
// side a client controls: query length, requests per session, sessions per address per hour,
// the life of a session, and how long requests are kept.
#pragma once

#include <atomic>
#include <string>

#include "services/http/ServiceAnswer.h"
#include "services/operations/ServiceClock.h"
#include "services/store/ServiceStore.h"

namespace kolbrisk::services {

struct StatsOptions {
    size_t maxQueryLength = 2048;  // bytes; the game's longest event query is a few hundred
    // A heartbeat a minute for a whole day of play, with room for the events.
    int64_t maxRequestsPerSession = 5000;
    // Many players may share one address behind a carrier's NAT; one player opens a few an hour.
    int64_t maxSessionsPerAddressPerHour = 60;
    int64_t sessionLifetime = 24 * 60 * 60;  // seconds after "init" a key is taken
    int64_t retentionDays = 90;              // requests and sessions older than this are deleted
};

class StatsService {
public:
    static constexpr size_t KEY_LENGTH = 6;
    // Retention runs at most this often, on the request that finds it due.
    static constexpr int64_t CLEANUP_INTERVAL = 60 * 60;

    StatsService(ServiceStore& store, StatsOptions options = {}, ServiceClock now = SystemNow);

    // A fresh 6-character session key followed by the 8-character day stamp (YYYYMMDD, UTC);
    // 429 when `address` opened too many sessions in the last hour.
    ServiceAnswer Init(const std::string& address = "");
    // "start", "event" or "playing" under session `sessionKey`, with the request's query as it
    // arrived. A key that "init" never handed out, or one expired, is refused (400); too long a
    // query is 414, a session past its requests 429.
    ServiceAnswer Record(const std::string& action, const std::string& sessionKey,
                         const std::string& query);

    static std::string DayStamp(int64_t secondsSinceEpoch);

private:
    void DeleteOldWhenDue(int64_t now);

    ServiceStore& _store;
    StatsOptions _options;
    ServiceClock _now;
    std::atomic<int64_t> _nextCleanup{0};
};

}  // namespace kolbrisk::services
