// Score as shown: each settled sequence's gain, the count-up, the combo banner, and the player's
// records of a kept move.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "GameFlowScene.h"
#include "protocol/NumberFormat.h"

namespace kolbrisk::game::testing {
namespace {

// Checks the score's two stages against a fresh scene for each test. A sequence raises the shown
// score and best score over several frames, and EndTurn then writes the records to the player
// stats. A test first sets the starting score with LoadGame or GameStarted. ApplySequence plays a
// sequence to its end and gives the frames it took, while StartSequence leaves the stepping to the
// test, so that it can look at the values on the way.
struct ScoreControllerTest : ::testing::Test {
    GameFlowScene s;
};

TEST_F(ScoreControllerTest, EachSequencesGainIsAddedToTheShownScore) {
    for (const int gain : {6, 36, 0, 111}) {
        s.score.LoadGame(1000);
        s.ApplySequence(gain, 2);
        EXPECT_EQ(s.score.ShownScore(), 1000 + gain) << "gain " << gain;
        EXPECT_EQ(s.scoreText.text, protocol::NumberFormat::formatNumber(1000 + gain));
        s.ApplySequence(0, 0);
        EXPECT_EQ(s.score.ShownScore(), 1000 + gain);
    }
}

TEST_F(ScoreControllerTest, CountUpRisesOverAQuarterSecondAndEndsExactly) {
    s.score.LoadGame(1000);
    engine::RoutineHandle apply = s.Start(s.StartSequence(12345, 1));
    std::vector<int> shown;
    while (apply.IsRunning() && shown.size() < 100) {
        s.h.Step();
        shown.push_back(s.score.ShownScore());
    }
    ASSERT_FALSE(apply.IsRunning());
    EXPECT_GE(shown.size(), 15u);  // 0.25 s at 60 frames a second
    EXPECT_LE(shown.size(), 20u);  // plus the frames that hand the end on
    EXPECT_GT(shown.front(), 1000);
    EXPECT_LT(shown[shown.size() / 2], 13345);
    for (size_t i = 1; i < shown.size(); ++i) {
        EXPECT_GE(shown[i], shown[i - 1]);
        EXPECT_LE(shown[i], 13345);
    }
    EXPECT_EQ(shown.back(), 13345);
    EXPECT_EQ(s.scoreText.text, "13 345");
}

TEST_F(ScoreControllerTest, SequenceWithoutMergeStillTakesTheCountUp) {
    s.score.LoadGame(40);
    const int frames = s.ApplySequence(0, 0);
    EXPECT_GE(frames, 15);
    EXPECT_EQ(s.score.ShownScore(), 40);
}

TEST_F(ScoreControllerTest, SingleGroupShowsNoBannerAndFillsNoPoints) {
    bool comboSound = false;
    s.score.playCombo = [&] { comboSound = true; };
    s.score.GameStarted();
    const int frames = s.ApplySequence(6, 1);
    EXPECT_LE(frames, 20);
    EXPECT_FALSE(comboSound);
    EXPECT_FALSE(s.combo.visible);
    EXPECT_FALSE(s.combo.node().ActiveSelf());
    EXPECT_EQ(s.barrierPoints.ShownFilled(), 0);
    EXPECT_EQ(s.score.ShownScore(), 6);
}

TEST_F(ScoreControllerTest, ComboShowsBannerAndTheStepWaitsForIt) {
    int comboSounds = 0;
    s.score.playCombo = [&] { ++comboSounds; };
    s.score.GameStarted();
    engine::RoutineHandle apply = s.Start(s.StartSequence(81, 3, {Points(3, 3)}));
    EXPECT_TRUE(s.combo.visible);
    EXPECT_TRUE(s.combo.node().ActiveSelf());
    EXPECT_EQ(s.combo.text->text, "COMBO\nX 3");
    EXPECT_EQ(comboSounds, 1);

    // Bounce in 0.5 s, hold 0.5 s, shrink 0.1 s.
    s.h.Step(60);
    EXPECT_TRUE(s.combo.visible);
    EXPECT_TRUE(apply.IsRunning());
    EXPECT_EQ(s.score.ShownScore(), 81);  // the count-up ended long ago
    ASSERT_TRUE(s.h.StepUntil([&] { return !apply.IsRunning(); }, 20));
    EXPECT_FALSE(s.combo.visible);
    EXPECT_FALSE(s.combo.node().ActiveSelf());
    EXPECT_EQ(s.barrierPoints.ShownFilled(), 3);
}

TEST_F(ScoreControllerTest, ShownBestFollowsTheCountUpButOnlyAKeptMoveIsRecorded) {
    s.stats.SetBestScore(50);
    s.score.GameStarted();
    EXPECT_EQ(s.score.ShownBest(), 50);
    EXPECT_EQ(s.bestScoreText.text, "50");
    EXPECT_EQ(s.scoreText.text, "0");

    s.ApplySequence(160, 2, {Points(2, 2)});
    EXPECT_EQ(s.score.ShownBest(), 160);
    EXPECT_EQ(s.bestScoreText.text, "160");
    EXPECT_EQ(s.stats.GetBestScore(), 50);

    EXPECT_EQ(s.stats.GetBestScore(), 50) << "the count-up records nothing";
    s.score.KeepRecords(160, 5);
    EXPECT_EQ(s.stats.GetBestScore(), 160);
    EXPECT_EQ(shell::PlayerStats(s.h.prefs).GetBestScore(), 160);  // stored, not just cached
}

TEST_F(ScoreControllerTest, RecordsOnlyEverRise) {
    struct Case {
        int score, maxNumber, bestAfter, maxAfter;
    };
    s.stats.SetBestScore(100);
    s.stats.SetMaxNumber(8);
    const Case cases[] = {
        {40, 7, 100, 8},     // below both: nothing changes
        {100, 8, 100, 8},    // equal: nothing changes
        {101, 8, 101, 8},    // the score alone
        {0, 11, 101, 11},    // the number alone
        {250, 12, 250, 12},  // both
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "score " << c.score << ", number " << c.maxNumber);
        s.score.KeepRecords(c.score, c.maxNumber);
        EXPECT_EQ(s.stats.GetBestScore(), c.bestAfter);
        EXPECT_EQ(s.stats.GetMaxNumber(), c.maxAfter);
    }
}

TEST_F(ScoreControllerTest, FirstRecordedScoreCallsEnoughScoreOnce) {
    int calls = 0;
    s.score.enoughScore = [&] { ++calls; };
    s.score.GameStarted();
    s.score.KeepRecords(0, 3);  // nothing scored yet
    EXPECT_EQ(calls, 0);
    for (const int score : {6, 12, 18}) {
        s.score.KeepRecords(score, 3);
    }
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(s.stats.GetBestScore(), 18);
}

}  // namespace
}  // namespace kolbrisk::game::testing
