// A game screen that waits for the player's move allocates nothing from one frame to the next:
// its routines, tweens and per-frame checks all run on what they already hold.
#include <gtest/gtest.h>

#include "scenes/GreedyPlayer.h"
#include "scenes/HeadlessGame.h"
#include "support/CountingAllocator.h"

namespace kolbrisk::game {
namespace {

TEST(IdleFrameTest, AWaitingScreenAllocatesNothingPerFrame) {
    scenes::HeadlessGame game;
    game.NewGame(5);
    // A few turns in, so that merges, falls and the score have all run once.
    for (int k = 0; k < 5; ++k) {
        const std::optional<std::pair<int, int>> move = scenes::GreedyMove(game);
        ASSERT_TRUE(move);
        ASSERT_EQ(game.Play(move->first, move->second), std::nullopt);
    }
    ASSERT_TRUE(game.WaitingForMove());
    game.harness().Step(120);  // every tween of the last turn has ended
    const int64_t before = test::AllocationsOnThisThread();
    game.harness().Step(60);
    EXPECT_EQ(test::AllocationsOnThisThread() - before, 0);
    EXPECT_TRUE(game.WaitingForMove());
}

}  // namespace
}  // namespace kolbrisk::game
