// The solver driving the real game scene: off it leaves the game alone, on it plays whole games,
// repeats them from one seed, checks its predictions, records results at game over and
// restarts; and the grouping of its results.
#include "solver/Solver.h"

#include <gtest/gtest.h>

#include "game/TutorialController.h"

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/DevPause.h"
#include "engine/Log.h"
#include "engine/Prefs.h"
#include "engine/Storage.h"
#include "game/GameController.h"
#include "game/ScoreController.h"
#include "rules/AnimationSpeed.h"
#include "rules/Grid.h"
#include "rules/MergeController.h"
#include "scenes/HeadlessGame.h"
#include "shell/PlayerStats.h"
#include "support/TempFolder.h"

namespace kolbrisk::solver {
namespace {

using scenes::HeadlessGame;

struct PlayedGame {
    SolveResult result;
    int32_t seed = 0;
    std::vector<core::TurnData> moves;
    int highestTile = 0;
};

// A headless game with the solver switched on, keeping every game it finishes.
struct SolverGame {
    HeadlessGame game;
    Solver& solver = *game.scene().solver;
    game::GameController& controller = *game.scene().gameController;
    std::vector<PlayedGame> played;

    explicit SolverGame(int strategy, int32_t seed = 1) {
        solver.solverEnabled = true;
        solver.strategy = strategy;
        solver.seed = seed;
        solver.onGameResult = [this](const SolveResult& result) {
            int highest = 0;
            for (const rules::Tile* tile : game.scene().grid->GetTiles()) {
                highest = std::max(highest, tile->number);
            }
            played.push_back({result, controller.Seed(), controller.TurnsData(), highest});
        };
    }

    // Starts the first game and steps until `games` games have ended; false when that takes
    // implausibly long.
    bool PlayGames(size_t games) {
        controller.StartNewGame();
        return game.harness().StepUntil([&] { return played.size() >= games; }, 200000);
    }
};

TEST(SolverTest, SwitchedOffItLeavesTheGameToThePlayer) {
    HeadlessGame game;
    Solver& solver = *game.scene().solver;
    ASSERT_FALSE(solver.solverEnabled);  // the scene's default
    game.NewGame(3);
    game.harness().Step(50);
    EXPECT_TRUE(game.WaitingForMove());
    EXPECT_TRUE(game.Turns().empty());
    EXPECT_TRUE(solver.Results().Results.empty());
}

TEST(SolverTest, SpeedUpIsSetAtSceneStartAndForEveryGameItPlays) {
    scenes::HeadlessGame game;
    Solver& solver = *game.scene().solver;
    rules::AnimationSpeed& speed = *game.scene().animationSpeed;
    EXPECT_EQ(speed.speed, 1.0f);  // scene start with the default speed-up

    solver.animationSpeedup = 4;
    solver.solverEnabled = true;
    solver.strategy = 1;
    float speedAtGameOver = 0;
    solver.onGameResult = [&](const SolveResult&) { speedAtGameOver = speed.speed; };
    game.scene().gameController->StartNewGame();
    EXPECT_EQ(speed.speed, 4.0f);
    ASSERT_TRUE(game.harness().StepUntil([&] { return speedAtGameOver != 0; }, 100000));
    EXPECT_EQ(speedAtGameOver, 1.0f);  // game over ends the fast animations
    game.harness().StepUntil([&] { return game.scene().gameController->Turn() == 1; }, 1000);
    EXPECT_EQ(speed.speed, 4.0f);  // and the next game brings them back
}

TEST(SolverTest, PlaysWholeGamesAndRecordsEachAtGameOver) {
    SolverGame g(7, 11);
    ASSERT_TRUE(g.PlayGames(2));
    const SolveResults& results = g.solver.Results();
    ASSERT_EQ(results.Results.size(), 2u);
    for (const PlayedGame& p : g.played) {
        EXPECT_GT(p.result.Turn, 20);  // a real game, not one ended by a stuck turn
        // One swap per turn, the last one included: the turn counter is the move count.
        EXPECT_EQ(p.result.Turn, static_cast<int>(p.moves.size()));
        EXPECT_EQ(p.result.HighestNumber, p.highestTile);  // waiting next tiles included
        EXPECT_GT(p.result.Score, 0);
    }
    EXPECT_EQ(results.Results[0].Score, g.played[0].result.Score);
}

TEST(SolverTest, WithoutRandomSeedEveryGameRepeatsTheSameSeedAndMoves) {
    SolverGame g(5, 42);
    ASSERT_TRUE(g.PlayGames(2));
    EXPECT_EQ(g.played[0].seed, 42);
    EXPECT_EQ(g.played[1].seed, 42);
    EXPECT_EQ(g.played[0].moves, g.played[1].moves);
    EXPECT_EQ(g.played[0].result.Score, g.played[1].result.Score);
}

TEST(SolverTest, RandomSeedDrawsAFreshSeedInRange) {
    SolverGame g(2);
    g.solver.randomSeed = true;
    std::vector<int32_t> seeds;
    for (int i = 0; i < 20; ++i) {
        seeds.push_back(g.solver.NextSeed());
        EXPECT_GE(seeds.back(), 0);
    }
    std::sort(seeds.begin(), seeds.end());
    EXPECT_GT(std::unique(seeds.begin(), seeds.end()) - seeds.begin(), 15);
}

TEST(SolverTest, UnknownStrategyFailsTheGameStart) {
    SolverGame g(8);
    try {
        g.controller.StartNewGame();
        FAIL() << "started a game with strategy 8";
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), "Unknown strategy");
    }
}

// Game over waits 2 seconds for the panel, and the solver 2 more before it records and restarts.
TEST(SolverTest, GameOverIsRecordedFourSecondsAfterTheGameEnded) {
    SolverGame g(1, 5);  // random choices end a game within a few turns
    g.game.harness().frameDuration = 1.0 / 60;
    double endedAt = -1;
    double recordedAt = -1;
    g.solver.onGameResult = [&](const SolveResult&) {
        recordedAt = g.game.harness().world.time().time;
    };
    g.controller.StartNewGame();
    ASSERT_TRUE(g.game.harness().StepUntil(
        [&] {
            if (endedAt < 0 && g.controller.IsGameOver()) {
                endedAt = g.game.harness().world.time().time;
            }
            return recordedAt >= 0;
        },
        200000));
    EXPECT_NEAR(recordedAt - endedAt, 4.0, 2.0 / 60);
    // The restart brings a new game after the board has shrunk and cleared.
    ASSERT_TRUE(g.game.harness().StepUntil([&] { return !g.controller.IsGameOver(); }, 1000));
    EXPECT_EQ(g.controller.Turn(), 1);
}

TEST(SolverTest, AutomaticPlayNeverRunsTheTutorial) {
    test::TempFolder folder;
    engine::Storage storage(folder.Path());
    engine::Prefs prefs(storage);
    shell::PlayerStats stats(prefs);  // best score 0: a first game would be the tutorial
    for (bool automatic : {false, true}) {
        scenes::GameServices services;
        services.playerStats = &stats;
        HeadlessGame game({}, {}, false, services);
        // The headless game leaves the tutorial out; give it back to see the rule decide.
        game::TutorialController& tutorial = *game.scene().tutorialController;
        game.scene().gameController->tutorialController = &tutorial;
        game.scene().solver->solverEnabled = automatic;
        game.scene().gameController->StartNewGame();
        EXPECT_EQ(tutorial.tutorialEnabled, !automatic);
    }
}

// A tile the prediction cannot know of, put into the game while the chosen move plays out.
TEST(SolverTest, ABoardUnlikeThePredictionIsLoggedAndReported) {
    SolverGame g(7, 3);
    std::vector<WrongPrediction> wrong;
    g.solver.onWrongPrediction = [&](const WrongPrediction& w) { wrong.push_back(w); };
    int pauses = 0;
    const engine::DevPauseHandler previous = engine::SetDevPauseHandler([&] { pauses += 1; });
    engine::LogCapture log;
    g.controller.StartNewGame();
    ASSERT_TRUE(g.game.harness().StepUntil([&] { return g.controller.ShowingTurn(); }, 1000));
    // The top row of column 0 is still empty after one move on a start block four rows high.
    const std::vector<core::TileSave> extra = {{0, 6, 99}};
    g.controller.AddScriptedTiles(extra);
    ASSERT_TRUE(g.game.harness().StepUntil([&] { return g.controller.Turn() == 2; }, 1000));
    engine::SetDevPauseHandler(previous);

    ASSERT_EQ(wrong.size(), 1u);
    EXPECT_EQ(wrong[0].turn, 2);
    EXPECT_NE(wrong[0].actual.find("99"), std::string::npos);
    EXPECT_EQ(wrong[0].predicted.find("99"), std::string::npos);
    EXPECT_EQ(ExplainMismatch(*g.game.scene().raisedTileDesignator, wrong[0]),
              MismatchCause::Fault);
    const std::vector<std::string> expected = {"Turn 2",
                                               "Wrong grid, should be:", wrong[0].predicted};
    EXPECT_EQ(log.Lines(), expected);
    EXPECT_EQ(pauses, 1);
}

TEST(SolveResultsTest, GroupsByBucketHighestFirstWithWholePercentages) {
    SolveResults results;
    for (int score : {0, 249, 250, 999}) {
        results.Add({score, 5, 1});
    }
    const std::vector<ScoresDistribution> scores = results.GetScoreDistribution();
    ASSERT_EQ(scores.size(), 3u);
    EXPECT_EQ((std::vector<int>{scores[0].ScoreFrom, scores[0].ScoreTo, scores[0].Count}),
              (std::vector<int>{750, 1000, 1}));
    EXPECT_EQ((std::vector<int>{scores[1].ScoreFrom, scores[1].ScoreTo, scores[1].Count}),
              (std::vector<int>{250, 500, 1}));
    EXPECT_EQ((std::vector<int>{scores[2].ScoreFrom, scores[2].ScoreTo, scores[2].Count}),
              (std::vector<int>{0, 250, 2}));
    EXPECT_EQ(scores[0].Distribution, 25);
    EXPECT_EQ(scores[2].Distribution, 50);

    SolveResults turns;
    for (int turn : {9, 10, 10}) {
        turns.Add({0, 5, turn});
    }
    const std::vector<TurnsDistribution> t = turns.GetTurnsDistribution();
    ASSERT_EQ(t.size(), 2u);
    EXPECT_EQ((std::vector<int>{t[0].TurnFrom, t[0].TurnTo, t[0].Count}),
              (std::vector<int>{10, 20, 2}));
    EXPECT_EQ(t[0].Distribution, 67);
    EXPECT_EQ((std::vector<int>{t[1].TurnFrom, t[1].TurnTo, t[1].Count}),
              (std::vector<int>{0, 10, 1}));
    EXPECT_EQ(t[1].Distribution, 33);
}

TEST(SolveResultsTest, HalfPercentsGoToTheEvenNeighbour) {
    // Of eight results: 1 is 12.5 %, 3 are 37.5 %, 4 are 50 %.
    SolveResults results;
    for (int number : {7, 8, 8, 8, 9, 9, 9, 9}) {
        results.Add({0, number, 1});
    }
    const std::vector<NumbersDistribution> numbers = results.GetHighestNumbersDistribution();
    ASSERT_EQ(numbers.size(), 3u);
    EXPECT_EQ(numbers[0].HighestNumber, 9);
    EXPECT_EQ(numbers[0].Distribution, 50);
    EXPECT_EQ(numbers[1].HighestNumber, 8);
    EXPECT_EQ(numbers[1].Distribution, 38);
    EXPECT_EQ(numbers[2].HighestNumber, 7);
    EXPECT_EQ(numbers[2].Distribution, 12);
}

}  // namespace
}  // namespace kolbrisk::solver
