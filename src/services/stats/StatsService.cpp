#include "services/stats/StatsService.h"

#include <cstdint>
#include <ctime>
#include <string_view>

#include "services/site/RandomText.h"

namespace kolbrisk::services {

namespace {

constexpr int64_t HOUR = 60 * 60;
constexpr int64_t DAY = 24 * HOUR;

constexpr std::string_view KEY_ALPHABET = "abcdefghijklmnopqrstuvwxyz0123456789";

std::string NewKey() {
    return RandomText(KEY_ALPHABET, StatsService::KEY_LENGTH);
}

bool IsKey(const std::string& text) {
    return text.size() == StatsService::KEY_LENGTH &&
           text.find_first_not_of(KEY_ALPHABET) == std::string::npos;
}

// Well-formed UTF-8 as PostgreSQL takes it: no overlong forms, no surrogates, nothing past
// U+10FFFF. SQLite would keep any bytes; both stores must refuse the same queries.
bool IsUtf8(std::string_view text) {
    for (size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        const size_t length = lead < 0x80 ? 1 : lead >= 0xC2 && lead <= 0xDF ? 2
                              : lead >= 0xE0 && lead <= 0xEF ? 3
                              : lead >= 0xF0 && lead <= 0xF4 ? 4 : 0;
        if (length == 0 || i + length > text.size()) {
            return false;
        }
        uint32_t point = length == 1 ? lead : lead & (0x7F >> length);
        for (size_t k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80) {
                return false;
            }
            point = (point << 6) | (next & 0x3F);
        }
        const uint32_t least[] = {0, 0, 0x80, 0x800, 0x10000};
        if (point < least[length] || point > 0x10FFFF || (point >= 0xD800 && point <= 0xDFFF)) {
            return false;
        }
        i += length;
    }
    return true;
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
    // Decided before the store, so that no store can fail on bytes it cannot hold.
    if (!IsKey(sessionKey)) {
        return {400, "unknown session\n"};
    }
    if (!IsUtf8(query)) {
        return {400, "query not UTF-8\n"};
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
