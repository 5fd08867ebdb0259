// Start-up of the app: the frame rate, the plain services with the stored records, and the run
// counted once per start.
#include "shell/GameEngine.h"

#include <gtest/gtest.h>

#include "engine/Prefs.h"
#include "stats/StatsSender.h"
#include "support/RootFixture.h"
#include "support/TempFolder.h"

namespace kolbrisk::shell {
namespace {

TEST(GameEngineTest, StartUpSetsTheFrameRateLoadsTheRecordsAndCountsTheRun) {
    // The callback seeds the platform and the stored records before the services start; they then
    // read these values.
    test::RootFixture f({}, {}, [](engine::Harness& h) {
        h.platform.SetTargetFrameRate(30);
        h.prefs.SetInt("best_score", 120);
        h.prefs.SetInt("max_number", 9);
        h.prefs.SetInt("times_run", 4);
    });
    GameEngine& engine = f.gameEngine;
    // The seeded rate of 30 differs from 60, so this passes only if start-up sets the rate itself.
    EXPECT_EQ(f.h.platform.TargetFrameRate(), 60);
    EXPECT_EQ(engine.playerStats->GetBestScore(), 120);
    EXPECT_EQ(engine.playerStats->GetMaxNumber(), 9);
    EXPECT_EQ(engine.prefsManager->GetTimesRun(), 5);
    // A second Prefs on the same storage sees only what was saved, so a count raised from 4 to 5
    // in memory alone would fail here.
    EXPECT_EQ(engine::Prefs(f.h.storage).GetInt("times_run"), 5);  // saved at once
    ASSERT_NE(engine.gameScoreManager, nullptr);
    ASSERT_NE(engine.askForRateManager, nullptr);
    EXPECT_FALSE(engine.GamePlayBlocked);
    EXPECT_FALSE(engine.PreparedFirstScene());
}

TEST(GameEngineTest, StartsTheStatisticsClientAndReportsTheStart) {
    scenes::RootSettings settings;
    settings.statsUrl = "https://stats.example.com";
    test::RootFixture f({}, settings);
    const stats::StatsSender& sender = stats::StatsSender::Get();
    EXPECT_EQ(sender.GetUrl("init"), "https://stats.example.com/init");
    // The size is asserted first because the lines below index the queue.
    ASSERT_EQ(sender.QueuedEvents().size(), 1u);
    EXPECT_EQ(sender.QueuedEvents()[0].Name, "start");
    EXPECT_EQ(sender.QueuedEvents()[0].Params,
              (stats::StatsParams{{"version", f.h.platform.Version()}}));
}

TEST(GameEngineTest, EveryStartOfTheAppCountsOnce) {
    // The folder outlives the loop body while each fixture is destroyed at the end of its pass, so
    // the stored count carries over from run to run: 1, 2, 3. The five frames stepped show that
    // running on does not add to it.
    test::TempFolder folder;
    for (int run = 1; run <= 3; ++run) {
        test::RootFixture f(folder.Path());
        f.h.Step(5);
        EXPECT_EQ(f.gameEngine.prefsManager->GetTimesRun(), run);
    }
}

}  // namespace
}  // namespace kolbrisk::shell
