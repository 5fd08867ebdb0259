// The numbers a game derives from its board's highest number when it starts or is restored: where
// the next advance is, which number it removes, how many new tiles a turn brings and their range.
#include <gtest/gtest.h>

#include "core/GameCore.h"

namespace kolbrisk::core {
namespace {

TEST(GameCoreNumbersTest, NumbersFollowTheHighestNumberWaitingTilesIncluded) {
    const struct {
        int advanceFrom;
        int maxNumber;  // 0: an empty board
        int nextAdvanceAt;
        int nextRemoveNumber;
        int newTiles;
        int minValue;  // from the start range 1 to 3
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
        CoreRules rules;
        rules.advanceFrom = c.advanceFrom;
        GameCore game(rules);
        GameSave save;
        save.Seed = 1;
        save.RandomState = Random::SeedState(1);
        save.Tiles = {{0, 0, 1}};
        if (c.maxNumber > 0) {
            save.Tiles.push_back({2, rules.height, c.maxNumber});  // waiting tiles count too
        }
        game.Restore(save);
        const std::string where = std::to_string(c.advanceFrom) + "/" + std::to_string(c.maxNumber);
        EXPECT_EQ(game.NextAdvanceAt(), c.nextAdvanceAt) << where;
        EXPECT_EQ(game.NextRemoveNumber(), c.nextRemoveNumber) << where;
        EXPECT_EQ(game.NewTiles(), c.newTiles) << where;
        EXPECT_EQ(game.MinValue(), c.minValue) << where;
        EXPECT_EQ(game.MaxValue(), c.maxValue) << where;
    }
}

}  // namespace
}  // namespace kolbrisk::core
