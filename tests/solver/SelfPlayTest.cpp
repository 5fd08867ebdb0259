// Self-play on the game core: seeded games one after another, every wrong prediction
// explained by a part of the turn the search leaves out (none is a fault), and every game written
// out replays to the same outcome.
#include "scenes/SelfPlay.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "scenes/Replay.h"
#include "scenes/SelfPlayOutput.h"
#include "support/TempFolder.h"

namespace kolbrisk::scenes {
namespace {

TEST(SelfPlayTest, PredictionsHoldOverSeededGamesOfTwoStrategies) {
    for (int strategy : {4, 7}) {
        const SelfPlayReport report = SelfPlay({.strategy = strategy, .games = 20, .seed = 100});
        ASSERT_EQ(report.games.size(), 20u) << strategy;
        EXPECT_EQ(report.Stuck(), 0) << strategy;
        for (size_t k = 0; k < report.games.size(); ++k) {
            EXPECT_EQ(report.games[k].seed, 100 + static_cast<int>(k));
        }
        EXPECT_GT(report.turns, 20 * 30) << strategy;  // real games, checked turn by turn
        EXPECT_EQ(report.Faults(), 0) << strategy;
        for (const SelfPlayMismatch& m : report.mismatches) {
            ADD_FAILURE() << "strategy " << strategy << ", game " << m.game << ", turn "
                          << m.prediction.turn << ": " << solver::MismatchCauseName(m.cause)
                          << "\npredicted:\n"
                          << m.prediction.predicted << "real:\n"
                          << m.prediction.actual;
        }
    }
}

TEST(SelfPlayTest, EveryWrittenGameReplaysToItsScore) {
    const SelfPlayReport report = SelfPlay({.strategy = 6, .games = 3, .seed = 7});
    ASSERT_EQ(report.games.size(), 3u);
    test::TempFolder folder;
    const std::filesystem::path out = folder.Path() / "games";
    ASSERT_EQ(WriteGames(out, report), std::nullopt);
    for (size_t k = 0; k < report.games.size(); ++k) {
        const SelfPlayedGame& game = report.games[k];
        std::ifstream file(out / ("game-" + std::to_string(k + 1) + ".json"));
        std::stringstream text;
        text << file.rdbuf();
        std::string error;
        const auto input = ParseReplayInput(text.str(), error);
        ASSERT_TRUE(input) << error;
        EXPECT_EQ(input->seed, game.seed);
        const ReplayOutcome replay = Replay(*input);
        ASSERT_FALSE(replay.illegalMove) << replay.result.dump();
        EXPECT_EQ(replay.result["score"], game.result.Score);
        EXPECT_EQ(replay.result["maxNumber"], game.result.HighestNumber);
        EXPECT_EQ(replay.result["gameOver"], true);
        EXPECT_EQ(replay.result["turns"].size(), static_cast<size_t>(game.result.Turn));
    }
}

// Seed 192 of strategy 3 reaches an advance that leaves the 7 alone on the board: with no swap
// left the game is over, and the next seed plays.
TEST(SelfPlayTest, AGameLeftWithNoSwapEndsAndTheNextSeedPlays) {
    const SelfPlayReport report = SelfPlay({.strategy = 3, .games = 2, .seed = 192});
    ASSERT_EQ(report.games.size(), 2u);
    EXPECT_EQ(report.Stuck(), 0);
    EXPECT_EQ(report.games[0].seed, 192);
    EXPECT_EQ(report.games[0].result.Turn, 47);  // one per move: no turn began after the last
    EXPECT_EQ(report.games[0].moves.size(), 47u);
    EXPECT_EQ(report.games[1].seed, 193);
    ASSERT_EQ(report.results.Results.size(), 2u);

    // Its moves replay to the finished board: one board tile and a waiting one.
    std::string error;
    const ReplayOutcome replay =
        Replay(*ParseReplayInput(ReplayInputJson(report.games[0]).dump(), error));
    EXPECT_EQ(replay.result["gameOver"], true);
    EXPECT_EQ(replay.result["score"], report.games[0].result.Score);
    const std::string board = replay.result["board"];
    EXPECT_EQ(
        std::count_if(board.begin(), board.end(), [](char c) { return c >= '1' && c <= '9'; }), 2);
}

TEST(SelfPlayTest, ReportCountsEveryGameInEachDistribution) {
    const SelfPlayReport report = SelfPlay({.strategy = 3, .games = 6, .seed = 1});
    const nlohmann::json json = SelfPlayJson(report);
    ASSERT_EQ(json["games"].size(), 6u);
    for (const char* distribution : {"highestNumbers", "scores", "turns"}) {
        int games = 0;
        for (const auto& group : json[distribution]) {
            games += group["count"].get<int>();
        }
        EXPECT_EQ(games, 6) << distribution;
    }
    EXPECT_EQ(json["turnsPlayed"], report.turns);
    EXPECT_EQ(json["games"][2]["seed"], 3);
    EXPECT_EQ(json["games"][2]["score"], report.games[2].result.Score);
}

TEST(SelfPlayTest, MedianOfAnEvenCountIsTheMeanOfTheMiddleTwo) {
    EXPECT_EQ(Median({}), 0);
    EXPECT_EQ(Median({5, 1, 3}), 3);
    EXPECT_EQ(Median({4, 1, 3, 10}), 3.5);
}

}  // namespace
}  // namespace kolbrisk::scenes
