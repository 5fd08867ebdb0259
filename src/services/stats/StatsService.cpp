#include "services/stats/StatsService.h"

#include <ctime>

#include "services/site/RandomText.h"

namespace kolbrisk::services {

namespace {

constexpr int64_t HOUR = 60 * 60;
constexpr int64_t DAY = 24 * HOUR;

std::string NewKey() {
    return RandomText("abcdefghijklmnopqrstuvwxyz0123456789", StatsService::KEY_LENGTH);
}

}  // namespace

StatsService::StatsService(ServiceStore& store, StatsOptions options, ServiceClock now)
    : _store(store), _options(options), _now(std::move(now)) {}

std::string StatsService::DayStamp(int64_t secondsSinceEpoch) {
    const auto time = static_cast<std::time_t>(secondsSinceEpoch);
    std::tm utc{};
    gmtime_r(&time, &utc);
    char text[16];
    std::strftime(text, sizeof text, "%Y%m%d", &utc);
    return text;
}

void StatsService::DeleteOldWhenDue(int64_t now) {
    int64_t due = _nextCleanup.load();
    // One request runs it; the others go on.
    if (now < due || !_nextCleanup.compare_exchange_strong(due, now + CLEANUP_INTERVAL)) {
        return;
    }
    if (!_store.DeleteStatsBefore(now - _options.retentionDays * DAY)) {
        _nextCleanup = now;  // try again on the next request
    }
}

ServiceAnswer StatsService::Init(const std::string& address) {
    const int64_t now = _now();
    DeleteOldWhenDue(now);
    const std::string day = DayStamp(now);
    // A key already handed out fails the insert and another is drawn.
    for (int attempt = 0; attempt < 5; ++attempt) {
        const std::string key = NewKey();
        switch (_store.AddSession(key, day, now, address, now - HOUR + 1,
                                  _options.maxSessionsPerAddressPerHour)) {
            case SessionAdded::Stored:
                return {200, key + day};
            case SessionAdded::TooMany:
                return {429, "too many sessions from this address\n", "text/plain; charset=utf-8",
                        60};
            case SessionAdded::Failed:
                return ServiceAnswer::Unavailable("storage error");
            case SessionAdded::KeyTaken:
                break;
        }
    }
    return ServiceAnswer::Unavailable("no session");
}

ServiceAnswer StatsService::Record(const std::string& action, const std::string& sessionKey,
                                   const std::string& query) {
    if (query.size() > _options.maxQueryLength) {
        return {414, "query too long\n"};
    }
    const int64_t now = _now();
    DeleteOldWhenDue(now);
    switch (_store.AddStatsRequest(action, sessionKey, query, now,
                                   now - _options.sessionLifetime + 1,
                                   _options.maxRequestsPerSession)) {
        case RequestAdded::Stored:
            return {200, "ok"};
        case RequestAdded::UnknownSession:
            return {400, "unknown session\n"};
        case RequestAdded::Expired:
            return {400, "session expired\n"};
        case RequestAdded::TooMany:
            return {429, "too many requests in this session\n"};
        case RequestAdded::Failed:
            break;
    }
    return ServiceAnswer::Unavailable("storage error");
}

}  // namespace kolbrisk::services
