// Game screens share nothing: each owns its world, its game core with its random source and its
// animation speed, so screens played on several threads at once give exactly what they give
// played one after another.
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "scenes/GreedyPlayer.h"
#include "scenes/HeadlessGame.h"

namespace kolbrisk::game {
namespace {

struct Outcome {
    std::string board;
    int score = 0;
    int64_t randomState = 0;
    size_t moves = 0;
    bool gameOver = false;

    friend bool operator==(const Outcome&, const Outcome&) = default;
};

// A greedy game of up to 60 moves through a whole screen.
Outcome PlayThroughAScreen(int32_t seed) {
    scenes::HeadlessGame game;
    game.NewGame(seed);
    for (int k = 0; k < 60 && !game.IsGameOver(); ++k) {
        const std::optional<std::pair<int, int>> move = scenes::GreedyMove(game);
        if (!move || game.Play(move->first, move->second)) {
            break;
        }
    }
    return {game.Board(), game.Score(), game.RandomState(), game.Turns().size(), game.IsGameOver()};
}

TEST(SeveralScreensTest, ScreensOnSeveralThreadsAtOncePlayAsOneAfterAnother) {
    const std::vector<int32_t> seeds = {3, 17, 404, 9001};
    std::vector<Outcome> alone;
    for (const int32_t seed : seeds) {
        alone.push_back(PlayThroughAScreen(seed));
    }
    std::vector<Outcome> together(seeds.size());
    std::vector<std::thread> threads;
    for (size_t i = 0; i < seeds.size(); ++i) {
        threads.emplace_back([&, i] { together[i] = PlayThroughAScreen(seeds[i]); });
    }
    for (std::thread& t : threads) {
        t.join();
    }
    for (size_t i = 0; i < seeds.size(); ++i) {
        EXPECT_EQ(together[i], alone[i]) << "seed " << seeds[i];
        EXPECT_GT(alone[i].moves, 10u) << "seed " << seeds[i];
    }
    EXPECT_NE(alone[0].board, alone[1].board);
}

}  // namespace
}  // namespace kolbrisk::game
