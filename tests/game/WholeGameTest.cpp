// Whole games through the real components: a long game played straight through, the same game
// saved and restored at every turn, and its replay from the seed and moves, all agree.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "game/BarrierPoints.h"
#include "game/GameController.h"
#include "game/ScoreController.h"
#include "scenes/HeadlessGame.h"
#include "scenes/Replay.h"
#include "scenes/GreedyPlayer.h"
#include "support/TempFolder.h"

using kolbrisk::scenes::HeadlessGame;

namespace {

struct Outcome {
    std::string board;
    int score = 0;
    int maxNumber = 0;
    int64_t randomState = 0;
    std::vector<kolbrisk::core::TurnData> turns;
    bool gameOver = false;
};

Outcome Snapshot(HeadlessGame& game) {
    return {game.Board(), game.Score(), game.MaxNumber(), game.RandomState(), game.Turns(),
            game.IsGameOver()};
}

constexpr int SEED = 43;  // a greedy game of 149 moves that ends in game over
constexpr int MOVES = 400;

struct WholeGameTest : ::testing::Test {
    // Plays greedily from SEED, checking the combo row's own recount after every turn.
    static Outcome PlayStraight(std::vector<std::pair<int, int>>& moves) {
        HeadlessGame game;
        game.NewGame(SEED);
        for (int k = 0; k < MOVES && !game.IsGameOver(); ++k) {
            auto move = kolbrisk::scenes::GreedyMove(game);
            if (!move) {
                break;
            }
            moves.push_back(*move);
            EXPECT_EQ(game.Play(move->first, move->second), std::nullopt) << "move " << k;
            EXPECT_EQ(game.scene().gameController->Core().CheckScore(), game.Score()) << "after move " << k;
        }
        return Snapshot(game);
    }
};

TEST_F(WholeGameTest, SavedAndRestoredEveryTurnEndsLikeTheStraightGame) {
    std::vector<std::pair<int, int>> moves;
    const Outcome straight = PlayStraight(moves);
    ASSERT_GE(moves.size(), 100u) << "the greedy game should last at least 100 moves";

    kolbrisk::test::TempFolder folder;
    std::optional<HeadlessGame> game;
    game.emplace(kolbrisk::scenes::GameSettings{}, folder.Path(), true);
    game->NewGame(SEED);
    for (const auto& [i1, i2] : moves) {
        ASSERT_EQ(game->Play(i1, i2), std::nullopt);
        if (game->IsGameOver()) {
            break;
        }
        // A fresh scene from the file, as when the app is opened again. Until the first point
        // is scored there is no save and the game goes on in the same scene.
        if (game->Score() > 0) {
            game.reset();
            game.emplace(kolbrisk::scenes::GameSettings{}, folder.Path(), true);
            game->StartGame();
        }
    }
    const Outcome restored = Snapshot(*game);
    EXPECT_EQ(restored.board, straight.board);
    EXPECT_EQ(restored.score, straight.score);
    EXPECT_EQ(restored.randomState, straight.randomState);
    EXPECT_EQ(restored.turns, straight.turns);
    EXPECT_EQ(restored.gameOver, straight.gameOver);
}

TEST_F(WholeGameTest, ReplayOfSeedAndMovesGivesTheSameOutcome) {
    std::vector<std::pair<int, int>> moves;
    const Outcome straight = PlayStraight(moves);
    const auto replay = kolbrisk::scenes::Replay({SEED, moves});
    ASSERT_FALSE(replay.illegalMove);
    EXPECT_EQ(replay.result["score"], straight.score);
    EXPECT_EQ(replay.result["maxNumber"], straight.maxNumber);
    EXPECT_EQ(replay.result["board"], straight.board);
    EXPECT_EQ(replay.result["turns"].size(), straight.turns.size());
}

}  // namespace

namespace {

// The outcome of one long recorded game, pinned: any change to the rules, the random source or
// the order of draws shows here first. Re-pin only for a deliberate change of the rules.
TEST(PinnedGame, RecordedGameEndsOnTheSameBoardAndScore) {
    std::ifstream file(std::string(KOLBRISK_SOURCE_DIR) + "/bench/data/greedy-game-43.json");
    std::stringstream text;
    text << file.rdbuf();
    std::string error;
    auto input = kolbrisk::scenes::ParseReplayInput(text.str(), error);
    ASSERT_TRUE(input) << error;
    ASSERT_EQ(input->moves.size(), 149u);
    const auto replay = kolbrisk::scenes::Replay(*input);
    EXPECT_EQ(replay.result["score"], 16655);
    EXPECT_EQ(replay.result["maxNumber"], 14);
    EXPECT_EQ(replay.result["gameOver"], true);
    EXPECT_EQ(replay.result["board"],
              "......\n1110....\n1011....\n111010...\n10111111..\n111112111110\n"
              "101312121210\n121013121211\n141012131314\n");
}

}  // namespace
