// The advance: a merge that raises a tile to the advance number takes every tile of the lowest
// number off the board, waiting ones too, pays for them, and moves the game's numbers one up; a
// raise below it does none of this.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CoreBoards.h"
#include "core/GameCore.h"

namespace kolbrisk::core {
namespace {

using testing::At;
using testing::EventsOf;
using testing::SaveOf;

// Waiting tiles included; the turn's new ones are drawn from the range the advance moved up.
int TilesOf(const GameCore& game, int number, bool waitingToo = true) {
    int count = 0;
    for (int i = 0; i < game.Cells().Cells(); ++i) {
        const CoreTile& tile = game.Cells()[i];
        count += tile && tile.number == number && (waitingToo || !tile.waiting) ? 1 : 0;
    }
    return count;
}

TEST(GameCoreAdvanceTest, AdvanceRemovesTheLowestNumberAndMovesTheNumbersUp) {
    struct Numbers {
        int nextAdvanceAt, nextRemoveNumber, minValue, maxValue, newTiles;
    };
    // Laid out by hand: one case to a few lines reads better than one number to a line.
    // clang-format off
    const struct {
        const char* name;
        std::vector<std::string> board;
        int score;
        int from, to;
        int merges, advances;
        int removedNumber, removed;  // by the last advance
        int gain;
        Numbers after;
    } cases[] = {
        // Three 5s make the 6: the three 1s go, the waiting one in row 7 too, and pay 1 each.
        {"removes the 1s, waiting tiles included, and pays for them",
         {"......", "....1.", "......", "......", "......", ".....5", ".....3", ".....5", "121435"},
         100, At(5, 3), At(5, 2), 1, 1, 1, 3, 15 + 3, {7, 2, 2, 4, 6}},
        // Three 6s make the 7, which takes the 2s and pays 2 for each.
        {"removes the 2s and pays their number", {"2.....", "236636"}, 50, At(5, 0), At(4, 0),
         1, 1, 2, 2, 18 + 4, {8, 3, 3, 5, 7}},
        // Three 6s make the 7, which would take the 2s: there are none.
        {"nothing to remove pays nothing and still shifts", {"346636"}, 50, At(5, 0), At(4, 0),
         1, 1, 2, 0, 18, {8, 3, 3, 5, 7}},
        // Three 4s make a 5 while the advance number is 6.
        {"raise below the advance number does nothing", {"144245"}, 0, At(3, 0), At(4, 0),
         1, 0, 0, 0, 12, {6, 1, 1, 3, 4}},
        // Three groups of 5s, the column's first: its 6 advances and takes the two 1s that part
        // it from the rows' middle tiles. The three 6s fall into a column and make the 7, whose
        // advance finds no 2 and pays nothing: the first advance's 1s go unpaid.
        {"a later advance's removal is the one paid, even of nothing",
         {"555...", "314...", "555...", "413...", "354...", "453...", "354..."}, 50, At(0, 0),
         At(0, 2), 4, 2, 2, 0, (15 + 15 + 15 + 18) * 4, {8, 3, 3, 5, 7}},
    };
    // clang-format on
    for (const auto& c : cases) {
        GameCore game;
        GameSave save = SaveOf(c.board, c.score);
        save.Barriers = 1;  // the next tiles drawn after the turn are not this test's
        game.Restore(save);
        const int before = c.advances > 0 ? TilesOf(game, c.removedNumber) : 0;
        const TurnEvents& turn = game.Play(c.from, c.to);
        const std::vector<TurnEvent> merges = EventsOf(turn, TurnEventType::Merge);
        const std::vector<TurnEvent> advances = EventsOf(turn, TurnEventType::Advance);
        const std::vector<TurnEvent> removals = EventsOf(turn, TurnEventType::AdvanceRemoved);
        ASSERT_EQ(merges.size(), static_cast<size_t>(c.merges)) << c.name;
        ASSERT_EQ(advances.size(), static_cast<size_t>(c.advances)) << c.name;
        // The tile a merge raised is the one that advances, to the number it now holds.
        for (size_t k = 1; k < turn.events.size(); ++k) {
            if (turn.events[k].type == TurnEventType::Advance) {
                const TurnEvent& merge = turn.events[k - 1];
                ASSERT_EQ(merge.type, TurnEventType::Merge) << c.name;
                EXPECT_EQ(turn.events[k].tile, merge.tile) << c.name;
                EXPECT_EQ(turn.events[k].number, merge.value) << c.name;
            }
        }
        if (c.advances == 0) {
            EXPECT_TRUE(advances.empty()) << c.name;
            EXPECT_TRUE(removals.empty()) << c.name;
            EXPECT_EQ(TilesOf(game, 1, false), 1) << c.name << ": the 1 stays";
        } else {
            ASSERT_EQ(removals.size(), advances.size()) << c.name;
            EXPECT_EQ(advances.back().value, c.after.nextAdvanceAt) << c.name;
            EXPECT_EQ(removals.back().number, c.removedNumber) << c.name;
            EXPECT_EQ(removals.back().count, c.removed) << c.name;
            EXPECT_EQ(before, c.removed) << c.name;
            EXPECT_EQ(TilesOf(game, c.removedNumber), 0) << c.name;
        }
        EXPECT_EQ(EventsOf(turn, TurnEventType::ScoreGain).front().value, c.gain) << c.name;
        EXPECT_EQ(game.Score(), c.score + c.gain) << c.name;
        EXPECT_EQ(game.NextAdvanceAt(), c.after.nextAdvanceAt) << c.name;
        EXPECT_EQ(game.NextRemoveNumber(), c.after.nextRemoveNumber) << c.name;
        EXPECT_EQ(game.MinValue(), c.after.minValue) << c.name;
        EXPECT_EQ(game.MaxValue(), c.after.maxValue) << c.name;
        EXPECT_EQ(game.NewTiles(), c.after.newTiles) << c.name;
    }
}

}  // namespace
}  // namespace kolbrisk::core
