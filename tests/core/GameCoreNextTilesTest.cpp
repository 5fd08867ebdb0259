// The tiles a game brings: the start block, drawn column by column until it holds no line; each
// turn's next tiles, given to the lowest columns with room and drawn again while their drop would
// make a line; and waiting tiles that a barrier kept, which stay and draw nothing.
#include <gtest/gtest.h>

#include <numeric>
#include <stdexcept>
#include <string>
#include <vector>

#include "CoreBoards.h"
#include "core/GameCore.h"
#include "core/LineFinder.h"

namespace kolbrisk::core {
namespace {

using testing::At;
using testing::EventsOf;
using testing::Lay;
using testing::SaveOf;

// The turn's new tiles per column, from its NextTiles event.
std::vector<int> NewTilesPerColumn(const TurnEvents& turn) {
    std::vector<int> counts(6, 0);
    const std::vector<TurnEvent> made = EventsOf(turn, TurnEventType::NextTiles);
    if (made.size() == 1) {
        for (int k = made[0].first; k < made[0].first + made[0].count; ++k) {
            counts[static_cast<size_t>(turn.tiles[static_cast<size_t>(k)].cell % 6)] += 1;
        }
    }
    return counts;
}

TEST(GameCoreNextTilesTest, StartBlockHasNoLineAndDrawsColumnByColumn) {
    int redrawn = 0;
    for (int32_t seed = 1; seed <= 30; ++seed) {
        GameCore game;
        game.NewGame(seed);
        // The same draws by hand: columns outer, rows inner, the whole block drawn again until it
        // holds no line.
        Random random;
        random.SetSeed(seed);
        std::vector<int> numbers(6 * 9, 0);
        for (int block = 0;; ++block) {
            for (int i = 0; i < 24; ++i) {
                numbers[static_cast<size_t>(At(i / 4, i % 4))] = random.Range(1, 3);
            }
            if (!LineFinder::AnyLine(numbers, 6, 7)) {
                redrawn += block > 0 ? 1 : 0;
                break;
            }
        }
        for (int i = 0; i < 6 * 7; ++i) {
            EXPECT_EQ(game.Cells()[i].number, numbers[static_cast<size_t>(i)])
                << "seed " << seed << ", cell " << i;
            EXPECT_FALSE(game.Cells()[i].waiting);
        }
    }
    EXPECT_GT(redrawn, 0) << "no seed drew its block again";
}

// Columns of alternating 1s and 2s, which hold no line, of the given heights.
std::vector<std::string> Columns(const std::vector<int>& heights) {
    std::vector<std::string> rows(7, "......");
    for (int x = 0; x < 6; ++x) {
        for (int y = 0; y < heights[static_cast<size_t>(x)]; ++y) {
            rows[static_cast<size_t>(6 - y)][static_cast<size_t>(x)] = (x + y) % 2 ? '2' : '1';
        }
    }
    return rows;
}

TEST(GameCoreNextTilesTest, NewTilesGoToTheLowestColumnsWithRoom) {
    const struct {
        std::vector<int> heights;
        std::vector<int> atLeast;  // per column
        std::vector<int> atMost;
    } cases[] = {
        // Columns 1 and 2 are lowest and take the first two; then all but column 3 stand at 3.
        {{3, 2, 2, 5, 3, 3}, {0, 1, 1, 0, 0, 0}, {1, 2, 2, 0, 1, 1}},
        // Column 0 is lowest for all four, but holds only two waiting tiles.
        {{0, 6, 6, 6, 6, 6}, {2, 0, 0, 0, 0, 0}, {2, 1, 1, 1, 1, 1}},
    };
    for (const auto& c : cases) {
        for (const int64_t state : {int64_t{1}, int64_t{48271}, int64_t{2147483000}}) {
            GameCore game;
            GameSave save = SaveOf(Columns(c.heights));
            save.RandomState = state;
            game.Restore(save);
            // Two equal numbers in one column: the swap changes nothing and draws nothing.
            const int x = c.heights[0] >= 3 ? 0 : 1;
            const TurnEvents& turn = game.Play(At(x, 0), At(x, 2));
            ASSERT_TRUE(EventsOf(turn, TurnEventType::Merge).empty());
            const std::vector<int> counts = NewTilesPerColumn(turn);
            EXPECT_EQ(std::accumulate(counts.begin(), counts.end(), 0), 4) << state;
            for (size_t k = 0; k < 6; ++k) {
                EXPECT_GE(counts[k], c.atLeast[k]) << "state " << state << ", column " << k;
                EXPECT_LE(counts[k], c.atMost[k]) << "state " << state << ", column " << k;
            }
            // A key per column for every tile, full columns too, then a number per tile, and
            // four more for each redraw.
            Random random;
            random.SetState(state);
            for (int k = 0; k < 6 * 4 + 4; ++k) {
                random.Next();
            }
            bool found = random.State() == game.RandomState();
            for (int redraw = 0; redraw < 101 && !found; ++redraw) {
                for (int k = 0; k < 4; ++k) {
                    random.Next();
                }
                found = random.State() == game.RandomState();
            }
            EXPECT_TRUE(found) << "state " << state << ": the draws went astray";
        }
    }
}

TEST(GameCoreNextTilesTest, MoreNewTilesThanWaitingCellsIsAnError) {
    CoreRules rules;
    rules.nextTilesHeight = 1;          // six waiting cells
    for (const int highest : {6, 7}) {  // six new tiles a turn, then seven
        GameCore game(rules);
        game.Restore(SaveOf({std::to_string(highest) + "11..."}));
        if (highest == 6) {
            EXPECT_EQ(NewTilesPerColumn(game.Play(At(1, 0), At(2, 0))),
                      (std::vector<int>{1, 1, 1, 1, 1, 1}));
            continue;
        }
        try {
            game.Play(At(1, 0), At(2, 0));
            ADD_FAILURE() << "seven new tiles in six cells";
        } catch (const std::logic_error& e) {
            EXPECT_STREQ(e.what(), "Not enough new tiles created");
        }
    }
}

// With numbers 1 and 2 only, the sole drop without a line puts a 2 into row 0 and a 1 into row
// 1 of both empty columns; any other drawing makes a line, so the tiles are drawn again.
TEST(GameCoreNextTilesTest, NextTilesAvoidLinesAndWaitingTilesStay) {
    CoreRules rules;
    rules.maxValueAtStart = 2;
    int redrawn = 0;
    for (const int64_t state : {int64_t{1}, int64_t{7}, int64_t{99991}}) {
        GameCore game(rules);
        GameSave save = SaveOf({"22.22.", "11.11."});
        save.RandomState = state;
        save.Barriers = 2;
        game.Restore(save);
        const TurnEvents& first = game.Play(At(0, 0), At(1, 0));
        ASSERT_TRUE(EventsOf(first, TurnEventType::Merge).empty());
        EXPECT_EQ(NewTilesPerColumn(first), (std::vector<int>{0, 0, 2, 0, 0, 2}));
        EXPECT_EQ(game.Cells().Dump(),
                  "..1..1\n..2..2\n......\n......\n......\n......\n"
                  "......\n22.22.\n11.11.\n")
            << "state " << state;
        Random random;
        random.SetState(state);
        for (int k = 0; k < 6 * 4 + 4; ++k) {
            random.Next();
        }
        redrawn += random.State() != game.RandomState() ? 1 : 0;

        // The barrier keeps them waiting: nothing new is made and nothing drawn.
        std::vector<CoreTile> waiting;
        for (int i = At(0, 7); i < game.Cells().Cells(); ++i) {
            waiting.push_back(game.Cells()[i]);
        }
        const int64_t drawn = game.RandomState();
        const TurnEvents& second = game.Play(At(0, 0), At(1, 0));
        EXPECT_EQ(EventsOf(second, TurnEventType::Blocked).size(), 1u);
        EXPECT_TRUE(EventsOf(second, TurnEventType::NextTiles).empty());
        EXPECT_EQ(game.RandomState(), drawn);
        for (int i = At(0, 7); i < game.Cells().Cells(); ++i) {
            const CoreTile& was = waiting[static_cast<size_t>(i - At(0, 7))];
            EXPECT_EQ(game.Cells()[i].id, was.id) << "cell " << i;
            EXPECT_EQ(game.Cells()[i].number, was.number) << "cell " << i;
            EXPECT_EQ(game.Cells()[i].waiting, was.waiting) << "cell " << i;
        }
    }
    EXPECT_GT(redrawn, 0) << "every first drawing was already free of lines";
}

}  // namespace
}  // namespace kolbrisk::core
