#include "services/http/ClientBudget.h"

namespace kolbrisk::services {

namespace {
constexpr int64_t DAY = 24 * 60 * 60;
}

ClientBudget::ClientBudget(ClientBudgetOptions options, ServiceClock now)
    : _options(options), _now(std::move(now)) {}

ClientBudget::Spent& ClientBudget::Of(const std::string& client) {
    const int64_t day = _now() / DAY;
    if (day != _day) {
        _day = day;
        _spent.clear();
        _overflow = {};
    }
    const auto found = _spent.find(client);
    if (found != _spent.end()) {
        return found->second;
    }
    if (_spent.size() >= _options.maxClients) {
        return _overflow;
    }
    return _spent[client];
}

bool ClientBudget::TakeGame(const std::string& client) {
    std::lock_guard<std::mutex> lock(_mutex);
    Spent& spent = Of(client);
    if (spent.games >= _options.gamesPerDay) {
        return false;
    }
    ++spent.games;
    return true;
}

void ClientBudget::ReturnGame(const std::string& client) {
    std::lock_guard<std::mutex> lock(_mutex);
    Spent& spent = Of(client);
    if (spent.games > 0) {
        --spent.games;
    }
}

bool ClientBudget::TakeStatisticsBytes(const std::string& client, int64_t bytes) {
    std::lock_guard<std::mutex> lock(_mutex);
    Spent& spent = Of(client);
    if (spent.statisticsBytes + bytes > _options.statisticsBytesPerDay) {
        return false;
    }
    spent.statisticsBytes += bytes;
    return true;
}

int64_t ClientBudget::SecondsToNextDay() const {
    const int64_t now = _now();
    return DAY - now % DAY;
}

}  // namespace kolbrisk::services
