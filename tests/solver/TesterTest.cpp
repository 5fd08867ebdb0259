// The rules test harness wired into a headless game as a developer would: its hooks called at
// the turn cycle's points, its cases laid, swapped and checked against the real rules.
#include "solver/Tester.h"

#include <gtest/gtest.h>

#include "engine/Log.h"
#include "game/GameController.h"
#include "scenes/HeadlessGame.h"

namespace kolbrisk::solver {
namespace {

struct TesterGame {
    scenes::HeadlessGame game;
    Tester& tester = *game.scene().tester;
    game::GameController& controller = *game.scene().gameController;

    TesterGame() { tester.testerEnabled = true; }

    // One game: its start, the first turn's case and swap, and the check at the next turn.
    void PlayFirstTurn() {
        tester.GameStarted();
        controller.StartNewGame(7);
        tester.OnNewTurnStarted();
        game.harness().StepUntil([&] { return controller.Turn() == 2 && game.WaitingForMove(); },
                                 1000);
        tester.OnNewTurnBefore();
    }
};

TEST(TesterTest, RunsTheThreeRowCaseThenTheTwoRowCaseAndNothingLater) {
    EXPECT_EQ(Tester::CaseForGame(1), &Tester::Cases()[2]);
    EXPECT_EQ(Tester::CaseForGame(2), &Tester::Cases()[1]);
    EXPECT_EQ(Tester::CaseForGame(3), nullptr);
    EXPECT_EQ(Tester::Cases()[0].initialRows.size(), 1u);  // defined, never run
}

TEST(TesterTest, ACaseThatMatchesStartsTheNextGame) {
    TesterGame g;
    g.tester.GameStarted();  // the second game runs the two-row case
    engine::LogCapture log;
    g.PlayFirstTurn();
    EXPECT_EQ(g.tester.Game(), 2);
    ASSERT_EQ(g.game.Turns().size(), 1u);
    EXPECT_EQ(g.game.Turns()[0].Tile1Idx, 5);  // (5, 0) dragged onto (3, 0)
    EXPECT_EQ(g.game.Turns()[0].Tile2Idx, 3);
    EXPECT_TRUE(log.Lines().empty());
    g.game.harness().Step(2);
    EXPECT_EQ(g.controller.Turn(), 1);  // a new game
    EXPECT_TRUE(g.game.Turns().empty());
}

// Under the raised-tile rules the three 2s of the three-row case fall into "#++": the table
// raises the right tile, not the middle one the case expects.
TEST(TesterTest, TheThreeRowCaseDisagreesWithTheRowRuleAndIsLogged) {
    TesterGame g;
    engine::LogCapture log;
    g.PlayFirstTurn();
    EXPECT_EQ(g.tester.Game(), 1);
    EXPECT_EQ(log.Lines(), std::vector<std::string>{"Wrong tiles, game 1"});
    EXPECT_EQ(g.game.Board().substr(g.game.Board().size() - 14), "......\n..3..2\n");
    g.game.harness().Step(2);
    EXPECT_EQ(g.controller.Turn(), 2);  // no new game after a mismatch
}

TEST(TesterTest, SwitchedOffItDoesNothing) {
    TesterGame g;
    g.tester.testerEnabled = false;
    g.PlayFirstTurn();
    EXPECT_EQ(g.tester.Game(), 0);
    EXPECT_TRUE(g.game.Turns().empty());  // no scripted swap; the game waits for the player
}

}  // namespace
}  // namespace kolbrisk::solver
