// The preference table: each key's exact name and default, and every change written to disk
// at once (a fresh load from the same folder sees it).
#include "shell/PrefsManager.h"

#include <gtest/gtest.h>

#include <climits>

#include "support/TempFolder.h"

namespace kolbrisk::shell {
namespace {

// Everything runs on real files in a temporary folder, so a test can compare what the manager
// answers with what reached the disk.
class PrefsManagerTest : public ::testing::Test {
protected:
    // The preferences as the next run would load them.
    engine::Prefs Reloaded() { return engine::Prefs(storage); }

    kolbrisk::test::TempFolder folder;
    // Each member is built from the one before it, so the order of declaration matters.
    engine::Storage storage{folder.Path()};
    engine::Prefs prefs{storage};
    PrefsManager manager{prefs};
};

TEST_F(PrefsManagerTest, AbsentKeysReadAsTheirDefaults) {
    EXPECT_EQ(manager.GetTimesRun(), 0);
    EXPECT_FALSE(manager.GetInterstitialShown());
    EXPECT_TRUE(manager.GetRateAskAgain());
    EXPECT_EQ(manager.GetRateAskedTime(), "");
    // The volumes have no default of their own: the caller's value comes back when the key is
    // absent.
    EXPECT_EQ(manager.GetSoundVolume(0.7f), 0.7f);
    EXPECT_EQ(manager.GetMusicVolume(0.4f), 0.4f);
    EXPECT_EQ(manager.GetAdsStatus(), 0);
    EXPECT_EQ(manager.GetHintCount(), 3) << "a new player's hints";
}

TEST_F(PrefsManagerTest, EveryChangeIsWrittenUnderItsKeyAtOnce) {
    manager.IncreaseTimesRun();
    manager.SetInterstitialShown(true);
    manager.SetRateAskAgain(false);
    manager.SetRateAskedTime("638400000000000000");
    manager.SetSoundVolume(0.25f);
    manager.SetMusicVolume(0.5f);
    manager.SetAdsStatus(3);
    manager.SetHintCount(4);

    engine::Prefs stored = Reloaded();
    EXPECT_EQ(stored.GetInt("times_run"), 1);
    EXPECT_EQ(stored.GetInt("int_s"), 1);
    // Reading with a default of 7 tells a stored 0 from a key that was never written.
    EXPECT_EQ(stored.GetInt("rate_ask_again", 7), 0);
    EXPECT_EQ(stored.GetString("rate_asked_time"), "638400000000000000");
    EXPECT_EQ(stored.GetFloat("volume_sound"), 0.25f);
    EXPECT_EQ(stored.GetFloat("volume_music"), 0.5f);
    EXPECT_EQ(stored.GetInt("ads_status"), 3);
    EXPECT_EQ(stored.GetInt("hint_count"), 4);

    manager.SetInterstitialShown(false);
    EXPECT_EQ(Reloaded().GetInt("int_s", 7), 0);
}

TEST_F(PrefsManagerTest, TimesRunCountsEveryStartAndStopsAtTheTop) {
    manager.IncreaseTimesRun();
    EXPECT_EQ(manager.GetTimesRun(), 1);
    // A second manager on the same preferences stands for the next start; the count goes on from 1
    // to 2.
    PrefsManager nextRun(prefs);
    nextRun.IncreaseTimesRun();
    EXPECT_EQ(Reloaded().GetInt("times_run"), 2);

    // One more start at INT_MAX has to leave the count there, as adding to it would overflow.
    prefs.SetInt("times_run", INT_MAX);
    manager.IncreaseTimesRun();
    EXPECT_EQ(manager.GetTimesRun(), INT_MAX);
}

TEST_F(PrefsManagerTest, FlagsAreSetOnlyByAStoredOne) {
    // Neither 0 nor any other number but 1 sets a flag. For rate_ask_again this differs from an
    // absent key, which reads as true.
    for (int stored : {0, 2, -1, 11}) {
        SCOPED_TRACE(stored);
        prefs.SetInt("int_s", stored);
        prefs.SetInt("rate_ask_again", stored);
        EXPECT_FALSE(manager.GetInterstitialShown());
        EXPECT_FALSE(manager.GetRateAskAgain());
    }
    // The type counts too: a float 1.0 and the text "1" both read as not set.
    prefs.SetFloat("int_s", 1.0f);
    EXPECT_FALSE(manager.GetInterstitialShown());
    prefs.SetString("int_s", "1");
    EXPECT_FALSE(manager.GetInterstitialShown());
    prefs.SetInt("int_s", 1);
    EXPECT_TRUE(manager.GetInterstitialShown());
}

}  // namespace
}  // namespace kolbrisk::shell
