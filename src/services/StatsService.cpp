#include "services/StatsService.h"

#include <ctime>

#include "services/RandomText.h"

namespace kolbrisk::services {

namespace {

std::string NewKey() {
    return RandomText("abcdefghijklmnopqrstuvwxyz0123456789", StatsService::KEY_LENGTH);
}

}  // namespace

StatsService::StatsService(ServiceStore& store, ServiceClock now)
    : _store(store), _now(std::move(now)) {}

std::string StatsService::DayStamp(int64_t secondsSinceEpoch) {
    const auto time = static_cast<std::time_t>(secondsSinceEpoch);
    std::tm utc{};
    gmtime_r(&time, &utc);
    char text[16];
    std::strftime(text, sizeof text, "%Y%m%d", &utc);
    return text;
}

ServiceAnswer StatsService::Init() {
    const int64_t now = _now();
    const std::string day = DayStamp(now);
    // A key already handed out fails the insert and another is drawn.
    for (int attempt = 0; attempt < 5; ++attempt) {
        const std::string key = NewKey();
        if (_store.AddSession(key, day, now)) {
            return {200, key + day};
        }
    }
    return ServiceAnswer::Unavailable("no session");
}

ServiceAnswer StatsService::Record(const std::string& action, const std::string& sessionKey,
                                   const std::string& query) {
    const std::optional<bool> known = _store.HasSession(sessionKey);
    if (!known) {
        return ServiceAnswer::Unavailable("storage error");
    }
    if (!*known) {
        return {400, "unknown session\n"};
    }
    if (!_store.AddStatsRequest(action, sessionKey, query, _now())) {
        return ServiceAnswer::Unavailable("storage error");
    }
    return {200, "ok"};
}

}  // namespace kolbrisk::services
