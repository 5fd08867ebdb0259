// The game core's own contract beyond the turn record: the words for illegal moves, seeds that
// cannot start a game, a turn's events in order on a small scripted board, no allocation in a
// warm turn, and games on several threads at once.
#include "core/GameCore.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <thread>

#include "verify/CoreTurnRecord.h"
#include "support/CountingAllocator.h"
#include "support/TurnRecordFile.h"

namespace kolbrisk::core {
namespace {

std::vector<verify::RecordedGame> Record() {
    return test::TurnRecordGames();
}

int WaitingCell(const GameCore& game) {
    for (int i = 0; i < game.Cells().Cells(); ++i) {
        if (game.Cells()[i].waiting) {
            return i;
        }
    }
    return -1;
}

TEST(GameCoreTest, IllegalMovesAreRefusedInTheReplayToolsWords) {
    GameCore game;
    game.NewGame(1);
    const int waiting = WaitingCell(game);
    ASSERT_GE(waiting, 42);
    const struct {
        int i1, i2;
        const char* why;
    } cases[] = {
        {-1, 0, "cell index outside the board"}, {0, 54, "cell index outside the board"},
        {3, 3, "the same cell twice"},           {0, 30, "an empty cell"},
        {waiting % 6, waiting, "a waiting next tile"}, {0, 7, "tiles not in one row or column"},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(game.WhyIllegal(c.i1, c.i2)) << c.why;
        EXPECT_STREQ(*game.WhyIllegal(c.i1, c.i2), c.why);
        try {
            game.Play(c.i1, c.i2);
            ADD_FAILURE() << "played " << c.why;
        } catch (const std::invalid_argument& e) {
            EXPECT_STREQ(e.what(), c.why);
        }
    }
    EXPECT_FALSE(game.WhyIllegal(0, 1));
    EXPECT_TRUE(game.Turns().empty());
}

TEST(GameCoreTest, DeadSeedsAndTheDeadStateAreRefused) {
    GameCore game;
    for (int32_t seed : {0, 2147483647, -2147483647, -2147483646}) {
        EXPECT_THROW(game.NewGame(seed), std::invalid_argument) << seed;
    }
    GameCore other;
    other.NewGame(1);
    GameSave save = other.Save();
    for (int64_t dead : {int64_t{0}, int64_t{2147483647}, int64_t{2147483647} * 3}) {
        save.RandomState = dead;
        EXPECT_THROW(game.Restore(save), std::invalid_argument) << dead;
    }
    save.RandomState = 2147483646;
    EXPECT_NO_THROW(game.Restore(save));
}

// With a single start number every start block holds a line: the fault ends the game's start
// with its own message instead of drawing for ever.
TEST(GameCoreTest, ABrokenRuleEndsTheGameWithItsMessage) {
    CoreRules rules;
    rules.maxValueAtStart = rules.minValueAtStart;
    GameCore game(rules);
    try {
        game.NewGame(1);
        ADD_FAILURE() << "a start block without a line";
    } catch (const std::logic_error& fault) {
        EXPECT_STREQ(fault.what(), "No start block without a line in 1000 draws");
    }
}

TEST(GameCoreTest, RestoreRefusesTwoTilesInOneCell) {
    GameCore game;
    GameSave save;
    save.RandomState = 5;
    save.Tiles = {{0, 0, 1}, {1, 0, 2}, {0, 0, 3}};
    EXPECT_THROW(game.Restore(save), std::invalid_argument);
}

// Bottom row 1 1 2 1 with a 3 on the second 1: dragging the last 1 onto the 2 makes 1 1 1, which
// merges into a 2 at the dragged tile's new cell, and the 3 falls into the gap below it.
TEST(GameCoreTest, ATurnReportsItsEventsInOrder) {
    GameCore game;
    const std::vector<TileSave> tiles = {{0, 0, 1}, {1, 0, 1}, {2, 0, 2}, {3, 0, 1}, {1, 1, 3}};
    game.StartScripted(1, tiles);
    const int32_t dragged = game.Cells()[3].id;
    const TurnEvents& turn = game.Play(3, 2);

    std::vector<TurnEventType> types;
    for (const TurnEvent& e : turn.events) {
        types.push_back(e.type);
    }
    using T = TurnEventType;
    EXPECT_EQ(types, (std::vector<T>{T::Swap, T::Merge, T::Fall, T::ScoreRising, T::ChecksUpdated,
                                     T::ScoreGain, T::ChecksUpdated, T::ScoreGain}));
    const TurnEvent& merge = turn.events[1];
    EXPECT_EQ(merge.tile, dragged);  // the swapped tile is preferred
    EXPECT_EQ(merge.to, 2);
    EXPECT_EQ(merge.value, 2);
    EXPECT_EQ(merge.count, 3);
    EXPECT_EQ(turn.events[2].from, 7);  // the 3 above the 1 that merged away
    EXPECT_EQ(turn.events[2].to, 1);
    EXPECT_EQ(turn.events[3].other, 3);  // the round's gain, for the screen to count up
    EXPECT_EQ(turn.events[5].value, 3);
    EXPECT_EQ(game.Score(), 3);
    EXPECT_EQ(game.CheckScore(), 3);
    ASSERT_EQ(game.Turns().size(), 1u);
    EXPECT_EQ(game.Turns()[0].Score, 3);
    EXPECT_EQ(game.Cells().Dump().substr(game.Cells().Dump().size() - 14), "......\n.322..\n");
}

std::vector<TileSave> Row(int y, const std::string& numbers) {
    std::vector<TileSave> tiles;
    for (size_t x = 0; x < numbers.size(); ++x) {
        if (numbers[x] != ' ') {
            tiles.push_back({static_cast<int>(x), y, numbers[x] - '0'});
        }
    }
    return tiles;
}

// The tutorial's first turn: its board, its waiting tiles, and the swap it asks for, which lines
// up three 3s in the right-hand column. The scripted tiles drop and no tiles are drawn.
TEST(GameCoreTest, AScriptedTurnPlaysTheScriptsTilesAndDrawsNone) {
    std::vector<TileSave> board = Row(0, "112233");
    for (const auto& row : {Row(1, "123133"), Row(2, "231212")}) {
        board.insert(board.end(), row.begin(), row.end());
    }
    GameCore game;
    game.StartScripted(1, board);
    const std::vector<TileSave> waiting = Row(7, "1 32 2");
    game.AddScriptedTiles(waiting);
    EXPECT_THROW(game.AddScriptedTiles(waiting), std::invalid_argument);
    const int64_t random = game.RandomState();
    const TurnEvents& turn = game.Play(13, 17);

    int falls = 0;
    for (const TurnEvent& e : turn.events) {
        falls += e.type == TurnEventType::NextTileFall ? 1 : 0;
        EXPECT_NE(e.type, TurnEventType::NextTiles);
    }
    EXPECT_EQ(falls, 4);
    ASSERT_EQ(turn.events[1].type, TurnEventType::Merge);
    EXPECT_EQ(turn.events[1].number, 3);
    EXPECT_EQ(turn.events[1].count, 3);
    EXPECT_EQ(turn.events[1].to, 17);  // the dragged tile, swapped to the top of the column
    EXPECT_EQ(game.RandomState(), random);
    EXPECT_FALSE(game.IsGameOver());
    EXPECT_EQ(WaitingCell(game), -1);
}

TEST(GameCoreTest, AWarmGamePlaysItsTurnsWithoutAllocating) {
    const std::vector<verify::RecordedGame> record = Record();
    ASSERT_FALSE(record.empty());
    // The longest recorded game.
    const verify::RecordedGame* longest = &record.front();
    for (const verify::RecordedGame& g : record) {
        longest = g.moves.size() > longest->moves.size() ? &g : longest;
    }
    ASSERT_GT(longest->moves.size(), 100u);
    GameCore game;
    game.NewGame(longest->seed);
    game.Play(longest->moves[0].first, longest->moves[0].second);
    const int64_t before = test::AllocationsOnThisThread();
    for (size_t k = 1; k < longest->moves.size(); ++k) {
        game.Play(longest->moves[k].first, longest->moves[k].second);
    }
    EXPECT_EQ(test::AllocationsOnThisThread() - before, 0);
    EXPECT_TRUE(game.IsGameOver());
    // The counter does count: a save builds its lists.
    const int64_t counted = test::AllocationsOnThisThread();
    const GameSave save = game.Save();
    EXPECT_GT(test::AllocationsOnThisThread(), counted);
}

TEST(GameCoreTest, GamesOnSeveralThreadsAtOncePlayAsOneAfterAnother) {
    const std::vector<verify::RecordedGame> record = Record();
    ASSERT_GE(record.size(), 80u);
    constexpr int THREADS = 4;
    std::vector<std::optional<std::string>> differences(THREADS);
    std::vector<std::thread> threads;
    for (int t = 0; t < THREADS; ++t) {
        threads.emplace_back([&, t] {
            for (size_t i = static_cast<size_t>(t); i < 80; i += THREADS) {
                const verify::RecordedGame& g = record[i * record.size() / 80];
                const verify::RecordedGame got = verify::RecordThroughCore(g.player, g.seed, g.moves);
                if (auto d = verify::FirstDifference(g, got)) {
                    differences[static_cast<size_t>(t)] = d;
                    return;
                }
            }
        });
    }
    for (std::thread& t : threads) {
        t.join();
    }
    for (const auto& d : differences) {
        EXPECT_FALSE(d) << *d;
    }
}

}  // namespace
}  // namespace kolbrisk::core
