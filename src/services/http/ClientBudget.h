// How much of the store one client (an address, or an IPv6 /64) may fill in a day: stored games
// and statistics bytes, each counted before the store is asked and reset at midnight UTC. The
// defaults are far above what even a carrier's shared address of many players sends in honest
// play; an operator raises them for a larger crowd behind one address. Counted per instance:
// behind a front that spreads clients over N instances a client gets up to N budgets.
#pragma once

#include <cstdint>
#include <mutex>
#include <string>
#include <unordered_map>

#include "services/operations/ServiceClock.h"

namespace kolbrisk::services {

struct ClientBudgetOptions {
    int64_t gamesPerDay = 10'000;
    // A few kilobytes of events per game, and a heartbeat a minute, for the games above.
    int64_t statisticsBytesPerDay = 256LL * 1024 * 1024;
    // Clients remembered a day; later ones share one budget, so memory stays bounded.
    size_t maxClients = 200'000;
};

class ClientBudget {
public:
    explicit ClientBudget(ClientBudgetOptions options = {}, ServiceClock now = SystemNow);

    // Takes one game from `client`'s budget for today: false, taking nothing, once it is spent.
    bool TakeGame(const std::string& client);
    // Gives back a game taken for one that was then not stored.
    void ReturnGame(const std::string& client);
    // Takes `bytes` of statistics: false, taking nothing, when they do not fit today's budget.
    bool TakeStatisticsBytes(const std::string& client, int64_t bytes);
    // Seconds until the budgets start again, for Retry-After.
    int64_t SecondsToNextDay() const;

private:
    struct Spent {
        int64_t games = 0;
        int64_t statisticsBytes = 0;
    };
    // The caller holds _mutex.
    Spent& Of(const std::string& client);

    ClientBudgetOptions _options;
    ServiceClock _now;
    std::mutex _mutex;
    int64_t _day = -1;
    std::unordered_map<std::string, Spent> _spent;
    Spent _overflow;
};

}  // namespace kolbrisk::services
