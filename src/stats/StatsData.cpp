// The session counters on top of the preference accessors.
#include "stats/StatsData.h"

#include <limits>

namespace kolbrisk::stats {

namespace {
// A counter at the top of its range stays there rather than overflowing.
int Increased(int count) {
    return count < std::numeric_limits<int>::max() ? count + 1 : count;
}
}  // namespace

StatsData::StatsData(engine::Prefs& prefs) : _prefs(prefs) {}

void StatsData::Init(std::string_view todayDate) {
    if (_prefs.GetStatsFirstTime().empty()) {
        _prefs.SetStatsFirstTime(todayDate);
    }
}

void StatsData::UpdateSessions(std::string_view todayDate) {
    if (_prefs.GetStatsCurrentDay() != todayDate) {
        _prefs.SetStatsCurrentDay(todayDate);
        _prefs.SetStatsSessionNumberToday(0);
    }
    _prefs.SetStatsSessionNumberToday(Increased(_prefs.GetStatsSessionNumberToday()));
    _prefs.SetStatsSessionNumber(Increased(_prefs.GetStatsSessionNumber()));
}

std::string StatsData::FirstTime() const {
    return _prefs.GetStatsFirstTime();
}

std::string StatsData::CurrentDay() const {
    return _prefs.GetStatsCurrentDay();
}

int StatsData::SessionNumberToday() const {
    return _prefs.GetStatsSessionNumberToday();
}

int StatsData::SessionNumber() const {
    return _prefs.GetStatsSessionNumber();
}

}  // namespace kolbrisk::stats
