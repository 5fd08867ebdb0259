// The session counters' stored form: each key's exact name, the defaults of a first run, and every
// change on disk at once (a fresh load from the same folder sees it).
#include "stats/StatsData.h"

#include <gtest/gtest.h>

#include <climits>

#include "engine/Storage.h"
#include "support/TempFolder.h"

namespace kolbrisk::stats {
namespace {

TEST(StatsDataTest, CountersLiveUnderTheirKeysAndReachTheDiskAtOnce) {
    test::TempFolder folder;
    engine::Storage storage(folder.Path());
    engine::Prefs prefs(storage);
    StatsData data(prefs);
    EXPECT_EQ(data.FirstTime(), "");
    EXPECT_EQ(data.CurrentDay(), "");
    EXPECT_EQ(data.SessionNumberToday(), 0);
    EXPECT_EQ(data.SessionNumber(), 0);

    data.Init("20240101");
    data.UpdateSessions("20240101");
    data.Init("20240102");  // the first day stays the first
    data.UpdateSessions("20240102");
    data.UpdateSessions("20240102");

    engine::Prefs stored(storage);
    EXPECT_EQ(stored.GetString("stats.first-time"), "20240101");
    EXPECT_EQ(stored.GetString("stats.current-day"), "20240102");
    EXPECT_EQ(stored.GetInt("stats.session-number-today"), 2);
    EXPECT_EQ(stored.GetInt("stats.session-number"), 3);
}

TEST(StatsDataTest, ACounterAtTheTopOfItsRangeStaysThere) {
    test::TempFolder folder;
    engine::Storage storage(folder.Path());
    engine::Prefs prefs(storage);
    prefs.SetString("stats.current-day", "20240101");
    prefs.SetInt("stats.session-number-today", INT_MAX);
    prefs.SetInt("stats.session-number", INT_MAX);
    StatsData data(prefs);
    data.UpdateSessions("20240101");
    EXPECT_EQ(data.SessionNumberToday(), INT_MAX);
    EXPECT_EQ(data.SessionNumber(), INT_MAX);
}

}  // namespace
}  // namespace kolbrisk::stats
