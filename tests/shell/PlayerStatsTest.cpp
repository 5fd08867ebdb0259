// The player's records: zero on a first run, every change on disk at once, games counted one
// per game over, and damaged stored values read as zero.
#include "shell/PlayerStats.h"

#include <gtest/gtest.h>

#include <climits>

#include "support/TempFolder.h"

namespace kolbrisk::shell {
namespace {

class PlayerStatsTest : public ::testing::Test {
protected:
    kolbrisk::test::TempFolder folder;
    engine::Storage storage{folder.Path()};
};

TEST_F(PlayerStatsTest, FirstRunReadsZero) {
    engine::Prefs prefs(storage);
    PlayerStats stats(prefs);
    EXPECT_EQ(stats.GetBestScore(), 0);
    EXPECT_EQ(stats.GetMaxNumber(), 0);
    EXPECT_EQ(stats.GetGameNumber(), 0);
}

TEST_F(PlayerStatsTest, EveryChangeIsStoredAtOnce) {
    {
        engine::Prefs prefs(storage);
        PlayerStats stats(prefs);
        stats.SetBestScore(1500);
        stats.SetMaxNumber(11);
        stats.IncreaseGameNumber();
        stats.IncreaseGameNumber();
        EXPECT_EQ(stats.GetBestScore(), 1500);
        EXPECT_EQ(stats.GetMaxNumber(), 11);
        EXPECT_EQ(stats.GetGameNumber(), 2);
        // No explicit save: the next run sees the values because each change was written.
    }
    engine::Prefs prefs(storage);
    EXPECT_EQ(prefs.GetInt("best_score"), 1500);
    EXPECT_EQ(prefs.GetInt("max_number"), 11);
    EXPECT_EQ(prefs.GetInt("game_number"), 2);
    PlayerStats stats(prefs);
    stats.IncreaseGameNumber();
    EXPECT_EQ(stats.GetGameNumber(), 3);
}

TEST_F(PlayerStatsTest, DamagedValuesReadAsZeroAndCountersDoNotWrap) {
    folder.Put("prefs.json", R"({"best_score":"1500","max_number":2.5,"game_number":2147483647})");
    engine::Prefs prefs(storage);
    PlayerStats stats(prefs);
    EXPECT_EQ(stats.GetBestScore(), 0);
    EXPECT_EQ(stats.GetMaxNumber(), 0);

    stats.IncreaseGameNumber();
    EXPECT_EQ(stats.GetGameNumber(), INT_MAX);
}

}  // namespace
}  // namespace kolbrisk::shell
