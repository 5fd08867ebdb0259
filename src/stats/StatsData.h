// The statistics client's session counters, kept in the preferences under "stats.": the day of
// the first session ever, the day of the latest session and how many sessions were started on it
// and since installation. Every write is saved at once.
#pragma once

#include <string>
#include <string_view>

#include "engine/Prefs.h"

namespace kolbrisk::stats {

class StatsData {
public:
    // The counters' preference keys: strings (default empty), then ints (default 0).
    static constexpr std::string_view FIRST_TIME = "stats.first-time";
    static constexpr std::string_view CURRENT_DAY = "stats.current-day";
    static constexpr std::string_view SESSION_NUMBER_TODAY = "stats.session-number-today";
    static constexpr std::string_view SESSION_NUMBER = "stats.session-number";

    // `prefs` must outlive this object.
    explicit StatsData(engine::Prefs& prefs);

    // Records `todayDate` as the first session day, unless one is recorded already.
    void Init(std::string_view todayDate);
    // Counts a session start on `todayDate`; a new day restarts the count of today's sessions.
    void UpdateSessions(std::string_view todayDate);

    std::string FirstTime() const;
    std::string CurrentDay() const;
    int SessionNumberToday() const;
    int SessionNumber() const;

private:
    void StoreString(std::string_view key, std::string_view value);
    void StoreInt(std::string_view key, int value);

    engine::Prefs& _prefs;
};

}  // namespace kolbrisk::stats
