// The statistics client's session counters, kept in the preferences under "stats.": the day of
// the first session ever, the day of the latest session and how many sessions were started on it
// and since installation. Every write is saved at once.
#pragma once

#include <string>
#include <string_view>

#include "engine/Prefs.h"
#include "shell/PrefsManager.h"

namespace kolbrisk::stats {

class StatsData {
public:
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
    shell::PrefsManager _prefs;
};

}  // namespace kolbrisk::stats
