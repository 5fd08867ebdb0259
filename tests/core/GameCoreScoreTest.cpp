// What a turn pays: a settled sequence's gain (every group's tiles × number, times the number of
// groups, plus the advance's removed tiles) and the move record's turn score, the low 16 bits of
// the turn's gain.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "CoreBoards.h"
#include "core/GameCore.h"

namespace kolbrisk::core {
namespace {

using testing::At;
using testing::EventsOf;
using testing::Lay;
using testing::SaveOf;

TEST(GameCoreScoreTest, SequenceGainIsMergeScoreTimesGroupsPlusAdvance) {
    const struct {
        const char* name;
        std::vector<std::string> board;
        int from, to;
        int advanceFrom;
        int groups;
        int gain;
    } cases[] = {
        {"three 2s", {"2212.."}, At(3, 0), At(2, 0), 6, 1, 6},
        // The 2 goes down into row 0, the 3 up into row 1: both lines at once.
        {"three 2s and four 3s", {"3323..", "2231.."}, At(2, 0), At(2, 1), 6, 2, 36},
        {"no merge", {"12...."}, At(0, 0), At(1, 0), 6, 0, 0},
        // The raised 3 is the advance number: the five 1s go, one of them the swapped tile.
        {"three 2s and an advance over five 1s",
         {"11.11.", "22122."},
         At(3, 0),
         At(2, 0),
         3,
         1,
         11},
        // Five 2s in row 0 and three 4s in row 1; the raised 4 becomes a 5 that lines up with the
        // two above it. The 9 keeps the advance away.
        {"five 2s, three 4s and three 5s",
         {"..5...", "..5...", "442...", "224229"},
         At(2, 1),
         At(2, 0),
         6,
         3,
         111},
    };
    for (const auto& c : cases) {
        CoreRules rules;
        rules.advanceFrom = c.advanceFrom;
        GameCore game(rules);
        game.StartScripted(1, Lay(c.board));
        const TurnEvents& turn = game.Play(c.from, c.to);
        const std::vector<TurnEvent> gains = EventsOf(turn, TurnEventType::ScoreGain);
        ASSERT_EQ(gains.size(), 2u) << c.name << ": the sequence before the drop and the one after";
        EXPECT_EQ(gains[0].value, c.gain) << c.name;
        EXPECT_EQ(gains[0].number, c.groups) << c.name;
        EXPECT_EQ(EventsOf(turn, TurnEventType::Merge).size(), static_cast<size_t>(c.groups))
            << c.name;
        // Nothing merges after the drop: the next sequence starts from nothing.
        EXPECT_EQ(gains[1].value, 0) << c.name;
        EXPECT_EQ(gains[1].other, c.gain) << c.name;
        EXPECT_EQ(game.Score(), c.gain) << c.name;
    }
}

TEST(GameCoreScoreTest, TurnScoreKeepsTheLowSixteenBitsOfTheTurnsGain) {
    const struct {
        int start;
        int end;
        int16_t turnScore;
        std::vector<std::string> board;
        int big;
        int from, to;
    } cases[] = {
        {0, 6, 6, {"2212.."}, 0, At(3, 0), At(2, 0)},
        {100, 100, 0, {"12...."}, 0, At(0, 0), At(1, 0)},
        // Four tiles of 10000 in a row.
        {100, 40100, -25536, {"..A...", "AA1A2."}, 10000, At(2, 1), At(2, 0)},
        // Three of 21847.
        {5, 65546, 5, {"AA1A.."}, 21847, At(3, 0), At(2, 0)},
        // A row of four and a column of four of 4681 crossing where the swap lands: one group of
        // seven.
        {1000, 33767, 32767, {"..A...", "AA3AA.", "21A21.", "12A12."}, 4681, At(4, 2), At(2, 2)},
    };
    for (const auto& c : cases) {
        GameCore game;
        GameSave save = SaveOf(c.board, c.start, c.big);
        save.Barriers = 1;  // whatever the board, no waiting tile drops in this turn
        game.Restore(save);
        game.Play(c.from, c.to);
        EXPECT_EQ(game.Score(), c.end) << c.start << " to " << c.end;
        ASSERT_EQ(game.Turns().size(), 1u);
        EXPECT_EQ(game.Turns()[0].Score, c.turnScore) << c.start << " to " << c.end;
    }

    // The next turn's gain counts from the score its turn started at.
    GameCore game;
    GameSave save = SaveOf({"3323..", "2231.."}, 5);
    save.Barriers = 2;
    game.Restore(save);
    game.Play(At(2, 0), At(2, 1));
    ASSERT_EQ(game.Score(), 5 + 36);
    game.Play(At(2, 0), At(3, 0));  // the raised 3 and the 1 beside it: nothing merges
    ASSERT_EQ(game.Turns().size(), 2u);
    EXPECT_EQ(game.Turns()[0].Score, 36);
    EXPECT_EQ(game.Turns()[1].Score, 0);
}

}  // namespace
}  // namespace kolbrisk::core
