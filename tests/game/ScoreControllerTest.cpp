// Score: gain of a settled sequence, the count-up, the combo banner, the turn's score and the
// player's records.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "GameFlowScene.h"
#include "game/NumberFormat.h"

namespace kolbrisk::game::testing {
namespace {

struct ScoreControllerTest : ::testing::Test {
    GameFlowScene s;
};

TEST_F(ScoreControllerTest, SequenceGainIsMergeScoreTimesGroupsPlusAdvance) {
    const struct {
        std::vector<Group> groups;
        int advanceScore;  // -1: no advance in the sequence
        int gain;
    } cases[] = {
        {{{3, 2}}, -1, 6}, {{{3, 2}, {4, 3}}, -1, 36},          {{}, -1, 0}, {{{3, 2}}, 5, 11},
        {{}, 4, 4},        {{{3, 4}, {3, 5}, {5, 2}}, -1, 111},
    };
    for (const auto& c : cases) {
        s.score.LoadGame(1000);
        s.ApplySequence(c.groups, c.advanceScore);
        EXPECT_EQ(s.score.score, 1000 + c.gain) << "gain " << c.gain;
        EXPECT_EQ(s.scoreText.text, NumberFormat::formatNumber(1000 + c.gain));
        // The accumulators start empty again for the next sequence.
        s.ApplySequence({});
        EXPECT_EQ(s.score.score, 1000 + c.gain);
    }
}

TEST_F(ScoreControllerTest, CountUpRisesOverAQuarterSecondAndEndsExactly) {
    s.score.LoadGame(1000);
    s.score.AddMerge(12345, 1);
    engine::RoutineHandle apply = s.Start(s.score.ApplyMergeScore());
    std::vector<int> shown;
    while (apply.IsRunning() && shown.size() < 100) {
        s.h.Step();
        shown.push_back(s.score.score);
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
    const int frames = s.ApplySequence({});
    EXPECT_GE(frames, 15);
    EXPECT_EQ(s.score.score, 40);
}

TEST_F(ScoreControllerTest, SingleGroupShowsNoBannerAndFillsNoPoints) {
    bool comboSound = false;
    s.score.playCombo = [&] { comboSound = true; };
    s.score.GameStarted();
    const int frames = s.ApplySequence({{3, 2}});
    EXPECT_LE(frames, 20);
    EXPECT_FALSE(comboSound);
    EXPECT_FALSE(s.combo.visible);
    EXPECT_FALSE(s.combo.node().ActiveSelf());
    EXPECT_EQ(s.barrierPoints.filledPoints, 0);
    EXPECT_EQ(s.score.score, 6);
}

TEST_F(ScoreControllerTest, ComboShowsBannerAndTheStepWaitsForIt) {
    int comboSounds = 0;
    s.score.playCombo = [&] { ++comboSounds; };
    s.score.GameStarted();
    s.score.AddMerge(6, 1);
    s.score.AddMerge(9, 1);
    s.score.AddMerge(12, 1);
    engine::RoutineHandle apply = s.Start(s.score.ApplyMergeScore());
    EXPECT_TRUE(s.combo.visible);
    EXPECT_TRUE(s.combo.node().ActiveSelf());
    EXPECT_EQ(s.combo.text->text, "COMBO\nX 3");
    EXPECT_EQ(comboSounds, 1);

    // Bounce in 0.5 s, hold 0.5 s, shrink 0.1 s.
    s.h.Step(60);
    EXPECT_TRUE(s.combo.visible);
    EXPECT_TRUE(apply.IsRunning());
    EXPECT_EQ(s.score.score, 81);  // the count-up ended long ago
    ASSERT_TRUE(s.h.StepUntil([&] { return !apply.IsRunning(); }, 20));
    EXPECT_FALSE(s.combo.visible);
    EXPECT_FALSE(s.combo.node().ActiveSelf());
    EXPECT_EQ(s.barrierPoints.filledPoints, 3);
}

TEST_F(ScoreControllerTest, BestScoreFollowsScoreButIsRecordedOnlyAtTurnEnd) {
    s.stats.SetBestScore(50);
    s.score.GameStarted();
    EXPECT_EQ(s.score.bestScore, 50);
    EXPECT_EQ(s.bestScoreText.text, "50");
    EXPECT_EQ(s.scoreText.text, "0");

    s.score.StartNewTurn();
    s.ApplySequence({{3, 20}, {4, 5}});  // (60 + 20) × 2
    EXPECT_EQ(s.score.bestScore, 160);
    EXPECT_EQ(s.bestScoreText.text, "160");
    EXPECT_EQ(s.stats.GetBestScore(), 50);

    s.score.EndTurn();
    EXPECT_EQ(s.stats.GetBestScore(), 160);
    EXPECT_EQ(shell::PlayerStats(s.h.prefs).GetBestScore(), 160);  // stored, not just cached
}

TEST_F(ScoreControllerTest, TutorialTurnsRecordNothing) {
    bool tutorial = true;
    s.score.tutorialEnabled = &tutorial;
    s.AddTile(9, 0, 0);
    s.score.GameStarted();
    s.score.StartNewTurn();
    s.ApplySequence({{3, 2}});
    s.score.EndTurn();
    EXPECT_EQ(s.score.turnScore, 6);
    EXPECT_EQ(s.scoreText.text, "6");
    EXPECT_EQ(s.bestScoreText.text, "0") << "the tutorial's points are not shown as the best";
    EXPECT_EQ(s.stats.GetBestScore(), 0);
    EXPECT_EQ(s.stats.GetMaxNumber(), 0);

    // A turn after the tutorial records its board, never the tutorial's points.
    tutorial = false;
    s.score.EndTurn();
    EXPECT_EQ(s.stats.GetBestScore(), 0);
    EXPECT_EQ(s.stats.GetMaxNumber(), 9);
}

TEST_F(ScoreControllerTest, FirstRecordedScoreCallsEnoughScoreOnce) {
    int calls = 0;
    s.score.enoughScore = [&] { ++calls; };
    s.score.GameStarted();
    s.score.EndTurn();  // nothing scored yet
    EXPECT_EQ(calls, 0);
    for (int turn = 0; turn < 3; ++turn) {
        s.score.StartNewTurn();
        s.ApplySequence({{3, 2}});
        s.score.EndTurn();
    }
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(s.stats.GetBestScore(), 18);
}

TEST_F(ScoreControllerTest, HighestNumberIsRecordedOnlyWhenHigher) {
    s.stats.SetMaxNumber(8);
    s.AddTile(7, 0, 0);
    s.score.GameStarted();
    s.score.EndTurn();
    EXPECT_EQ(s.stats.GetMaxNumber(), 8);
    s.AddTile(11, 3, 7);  // a waiting next tile counts too
    s.score.EndTurn();
    EXPECT_EQ(s.stats.GetMaxNumber(), 11);
}

TEST_F(ScoreControllerTest, TurnScoreKeepsTheLowSixteenBitsOfTheTurnsGain) {
    const struct {
        int start;
        int end;
        int16_t turnScore;
    } cases[] = {
        {0, 6, 6}, {100, 100, 0}, {100, 40100, -25536}, {5, 65546, 5}, {1000, 33767, 32767},
    };
    for (const auto& c : cases) {
        s.score.LoadGame(c.start);  // a restored game starts its turn at the saved score
        s.score.UpdateScore(c.end);
        s.score.EndTurn();
        EXPECT_EQ(s.score.turnScore, c.turnScore) << c.start << " to " << c.end;
    }
    s.score.StartNewTurn();
    s.score.UpdateScore(s.score.score + 36);
    s.score.EndTurn();
    EXPECT_EQ(s.score.turnScore, 36);
}

}  // namespace
}  // namespace kolbrisk::game::testing
