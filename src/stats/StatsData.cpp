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
    if (FirstTime().empty()) {
        StoreString(FIRST_TIME, todayDate);
    }
}

void StatsData::UpdateSessions(std::string_view todayDate) {
    if (CurrentDay() != todayDate) {
        StoreString(CURRENT_DAY, todayDate);
        StoreInt(SESSION_NUMBER_TODAY, 0);
    }
    StoreInt(SESSION_NUMBER_TODAY, Increased(SessionNumberToday()));
    StoreInt(SESSION_NUMBER, Increased(SessionNumber()));
}

std::string StatsData::FirstTime() const {
    return _prefs.GetString(FIRST_TIME, "");
}

std::string StatsData::CurrentDay() const {
    return _prefs.GetString(CURRENT_DAY, "");
}

int StatsData::SessionNumberToday() const {
    return _prefs.GetInt(SESSION_NUMBER_TODAY, 0);
}

int StatsData::SessionNumber() const {
    return _prefs.GetInt(SESSION_NUMBER, 0);
}

// Each change is saved at once, as every preference of the app is, so a crash loses none.
void StatsData::StoreString(std::string_view key, std::string_view value) {
    _prefs.SetString(key, value);
    _prefs.Save();
}

void StatsData::StoreInt(std::string_view key, int value) {
    _prefs.SetInt(key, value);
    _prefs.Save();
}

}  // namespace kolbrisk::stats
