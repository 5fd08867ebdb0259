// Advance: the numbers derived from the highest number, the removal of the lowest number with
// its pay, and an advance that finds nothing to remove.
#include <gtest/gtest.h>

#include <algorithm>

#include "GameFlowScene.h"
#include "rules/GameRandom.h"

namespace kolbrisk::game::testing {
namespace {

struct AdvanceControllerTest : ::testing::Test {
    GameFlowScene s;
    AdvanceController& advance = s.advance;

    int TilesOf(int number) const {
        const auto& tiles = s.grid.GetTiles();
        return static_cast<int>(
            std::count_if(tiles.begin(), tiles.end(),
                          [number](const rules::Tile* t) { return t->number == number; }));
    }
};

TEST_F(AdvanceControllerTest, NumbersFollowTheHighestNumber) {
    const struct {
        int advanceFrom;
        int maxNumber;
        int nextAdvanceAt;
        int nextRemoveNumber;
        int newTiles;
        int minValue;  // spawn range, from the start range 1 to 3
        int maxValue;
    } cases[] = {
        {6, 0, 6, 1, 4, 1, 3},     {6, 5, 6, 1, 4, 1, 3},  // F - 1: advance at F, remove the 1s
        {6, 6, 7, 2, 6, 2, 4},                             // F: remove the 2s, shift 1
        {6, 7, 8, 3, 7, 3, 5},     {6, 9, 10, 5, 9, 5, 7},
        {6, 10, 11, 6, 10, 6, 8},  {6, 11, 12, 7, 10, 7, 9},  // F + 5: remove the 7s, shift 6
        {6, 12, 13, 8, 10, 8, 10}, {5, 4, 5, 1, 4, 1, 3},
        {5, 5, 6, 2, 4, 2, 4},     {5, 7, 8, 4, 7, 4, 6},
    };
    for (const auto& c : cases) {
        advance.advanceFrom = c.advanceFrom;
        advance.UpdateNumbers(c.maxNumber);
        EXPECT_EQ(advance.nextAdvanceAt, c.nextAdvanceAt) << c.advanceFrom << "/" << c.maxNumber;
        EXPECT_EQ(advance.nextRemoveNumber, c.nextRemoveNumber)
            << c.advanceFrom << "/" << c.maxNumber;
        EXPECT_EQ(s.spawn.newTiles, c.newTiles) << c.maxNumber;
        EXPECT_EQ(s.spawn.MinValue(), c.minValue) << c.advanceFrom << "/" << c.maxNumber;
        EXPECT_EQ(s.spawn.MaxValue(), c.maxValue) << c.advanceFrom << "/" << c.maxNumber;
    }
}

TEST_F(AdvanceControllerTest, GameStartReadsTheHighestNumberWaitingTilesIncluded) {
    s.AddTile(3, 0, 0);
    s.AddTile(7, 2, 7);
    advance.GameStarted();
    EXPECT_EQ(advance.nextAdvanceAt, 8);
    EXPECT_EQ(advance.nextRemoveNumber, 3);
    EXPECT_EQ(s.spawn.newTiles, 7);
}

TEST_F(AdvanceControllerTest, RaiseBelowTheAdvanceNumberDoesNothing) {
    s.AddTile(1, 0, 0);
    rules::Tile& raised = s.AddTile(5, 1, 0);
    advance.UpdateNumbers(5);
    engine::RoutineHandle r = s.Start(advance.TileRaised(&raised));
    EXPECT_FALSE(r.IsRunning());
    EXPECT_FALSE(s.particles.IsAnimating());
    EXPECT_EQ(TilesOf(1), 1);
    EXPECT_FALSE(advance.removedTiles);
    EXPECT_EQ(advance.nextAdvanceAt, 6);
}

TEST_F(AdvanceControllerTest, AdvanceRemovesTheLowestNumberWaitingTilesIncludedAndPaysForThem) {
    s.AddTile(1, 0, 0);
    s.AddTile(2, 1, 0);
    s.AddTile(1, 2, 0);
    s.AddTile(4, 3, 0);
    s.AddTile(1, 4, 7);  // waiting in a next-tile row
    rules::Tile& raised = s.AddTile(6, 5, 0);
    advance.UpdateNumbers(5);
    s.score.LoadGame(100);
    float advanceSoundDelay = -1;
    advance.playAdvance = [&](float delay) { advanceSoundDelay = delay; };
    const int64_t seeded = rules::GameRandom::GetState();

    engine::RoutineHandle r = s.Start(advance.TileRaised(&raised));
    EXPECT_FLOAT_EQ(raised.node().localPosition.z, -2);  // in front while it advances
    EXPECT_TRUE(s.particles.IsAnimating());
    EXPECT_FLOAT_EQ(advanceSoundDelay, 0.15f);
    s.h.Step(140);  // 1 + 1 s of the 2.5 s
    EXPECT_TRUE(r.IsRunning());
    EXPECT_EQ(TilesOf(1), 3);
    ASSERT_TRUE(s.h.StepUntil([&] { return !r.IsRunning(); }, 20));

    EXPECT_EQ(TilesOf(1), 0);
    EXPECT_EQ(s.grid.GetTiles().size(), 3u);
    EXPECT_EQ(advance.removedTiles, std::make_pair(3, 1));
    EXPECT_FLOAT_EQ(raised.node().localPosition.z, 0);
    EXPECT_EQ(advance.nextAdvanceAt, 7);
    EXPECT_EQ(advance.nextRemoveNumber, 2);
    EXPECT_EQ(s.spawn.MinValue(), 2);
    EXPECT_EQ(s.spawn.newTiles, 6);
    EXPECT_EQ(rules::GameRandom::GetState(), seeded);  // the burst draws nothing from the game

    s.score.AddMerge(3 * 5, 1);  // the group that made the 6
    s.RunToEnd(s.score.ApplyMergeScore());
    EXPECT_EQ(s.score.score, 100 + 15 + 3);
}

TEST_F(AdvanceControllerTest, AdvanceWithNothingToRemovePaysNothingAndStillShifts) {
    s.AddTile(3, 0, 0);
    s.AddTile(4, 1, 0);
    rules::Tile& raised = s.AddTile(7, 2, 0);
    advance.UpdateNumbers(6);  // the next advance removes the 2s; there are none
    s.score.LoadGame(50);
    s.score.SetAdvanceScore(9);  // an earlier advance of the same sequence

    s.RunToEnd(advance.TileRaised(&raised));
    EXPECT_FALSE(advance.removedTiles);
    EXPECT_EQ(s.grid.GetTiles().size(), 3u);
    EXPECT_EQ(advance.nextAdvanceAt, 8);
    EXPECT_EQ(advance.nextRemoveNumber, 3);
    EXPECT_EQ(s.spawn.MinValue(), 3);
    EXPECT_EQ(s.spawn.MaxValue(), 5);

    s.RunToEnd(s.score.ApplyMergeScore());
    EXPECT_EQ(s.score.score, 50);  // the last advance's removal is the one paid
}

}  // namespace
}  // namespace kolbrisk::game::testing
