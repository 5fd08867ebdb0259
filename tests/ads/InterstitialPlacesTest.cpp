// Where the game shows interstitials: entering the game ("start", or "start_w" after waiting
// with the spinner), leaving it for the menu ("menu", without the hide animation) and the
// restart after game over ("restart"), closing the statistics panel ("global"); none at the game's
// start during the first two app runs.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ads/AdProvider.h"
#include "ads/AdSdk.h"
#include "ads/HouseInterstitial.h"
#include "ads/InterstitialAdDisplayer.h"
#include "engine/Node.h"
#include "engine/Prefs.h"
#include "engine/RectTransform.h"
#include "game/GameController.h"
#include "game/SceneController.h"
#include "game/TutorialController.h"
#include "game/WaitIndicator.h"
#include "protocol/GlobalRank.h"
#include "rules/Grid.h"
#include "scores/GameOverPanel.h"
#include "scores/GlobalStatsPanel.h"
#include "shell/GameEngine.h"
#include "shell/Gdpr.h"
#include "shell/PlayerStats.h"
#include "shell/ScenesManager.h"
#include "stats/StatsSender.h"
#include "support/GameScreenFixture.h"
#include "support/RootFixture.h"

namespace kolbrisk::ads {
namespace {

using test::GameScreenFixture;

// The game screen of a player who has scored, from the `timesRun`-th app start on, with the
// consent choice still open unless `consent`.
struct PlacesTest : ::testing::Test {
    // Declared before the two references, because members are built in this order and the
    // references are taken from objects that need the scene.
    GameScreenFixture f;
    AdSdk& sdk = AdSdk::Get();
    InterstitialAdDisplayer& displayer = InterstitialAdDisplayer::Get();

    void Prepare(int timesRun, bool consent) {
        f.root.h.prefs.SetInt("times_run", timesRun);
        // Reports the score by hand, so no scoring turn has to be played before adverts are
        // fetched.
        displayer.EnoughScore();
        if (consent) {
            shell::Gdpr::Get().ChoosePersonalized();
            // Waiting makes sense only with consent: without it no advert is requested and the
            // wait would end in a failed assertion.
            StepUntilAdvertReady();
        }
    }
    void StepUntilAdvertReady() {
        for (int i = 0; i < 200 && !displayer.ShouldBeShown(); ++i) {
            // Lets the SDK's thread catch up before each frame, so the number of frames needed
            // doesn't depend on how fast that thread runs.
            ASSERT_TRUE(sdk.WaitUntilIdle());
            f.root.h.Step();
        }
        ASSERT_TRUE(displayer.ShouldBeShown());
    }
    // Steps until the house card shows, then taps it away and steps until the show is over.
    void WatchTheAdvert() {
        f.root.StepUntil([&] { return sdk.houseInterstitial->IsShowing(); });
        sdk.houseInterstitial->Close();
        ASSERT_TRUE(sdk.WaitUntilIdle());
        f.root.StepUntil([&] { return !displayer.Showing; });
    }
    // Gives the places in the order of the shows. A show without a place has no parameters and
    // appears as an empty string, so it still counts.
    std::vector<std::string> Places() const {
        std::vector<std::string> places;
        for (const stats::StatsEvent& e : stats::StatsSender::Get().QueuedEvents()) {
            if (e.Name == "ad_interstitial") {
                places.push_back(e.Params.empty() ? "" : e.Params.front().second);
            }
        }
        return places;
    }
    void OpenTheGame() {
        f.root.gameEngine.StartGame();
        // The screen pointer stays null until the game scene is there, hence the check before its
        // controller is read. The wait ends before the board is ready, which lets tests watch the
        // start.
        f.root.StepUntil([&] { return f.s && f.s->sceneController; });
    }
};

TEST_F(PlacesTest, FirstTwoAppStartsShowNoAdvertAtTheGameStart) {
    // The second run is the last one without an advert at the start; the advert is ready, so only
    // the run count can hold it back.
    Prepare(2, true);
    f.Show();
    EXPECT_TRUE(Places().empty());
    EXPECT_TRUE(displayer.ShouldBeShown()) << "the advert stays for a later place";
}

TEST_F(PlacesTest, GameStartShowsTheReadyAdvertBeforeTheBoard) {
    // The third run is the first in which the game's start may show an advert.
    Prepare(3, true);
    OpenTheGame();
    WatchTheAdvert();
    EXPECT_EQ(Places(), (std::vector<std::string>{"start"}));
    EXPECT_FALSE(f.s->sceneController->SceneIsReady()) << "the board comes after the advert";
    f.root.StepUntil([&] { return f.s->sceneController->SceneIsReady(); });
}

TEST_F(PlacesTest, WithoutAReadyAdvertTheScreenWaitsAtMostTwoSecondsWithTheSpinner) {
    // With the consent choice left open no advert can become ready, so the wait runs its full
    // length.
    Prepare(3, false);
    OpenTheGame();
    f.root.StepUntil([&] { return f.s->waitIndicator->node().ActiveSelf(); });
    // Timed from the spinner's appearance, so that loading the scene doesn't count towards the
    // wait.
    const double from = f.root.h.world.time().time;
    f.root.StepUntil([&] { return f.s->sceneController->SceneIsReady(); });
    const double waited = f.root.h.world.time().time - from;
    EXPECT_GE(waited, game::SceneController::AD_WAIT_SECONDS);
    // The extra 1.5 seconds leave room for what happens between the end of the wait and the board
    // being ready.
    EXPECT_LT(waited, game::SceneController::AD_WAIT_SECONDS + 1.5);
    EXPECT_FALSE(f.s->waitIndicator->node().ActiveSelf());
    EXPECT_TRUE(Places().empty());
}

TEST_F(PlacesTest, AdvertThatBecomesReadyDuringTheWaitIsShownAsStartW) {
    Prepare(3, false);
    OpenTheGame();
    f.root.StepUntil([&] { return f.s->waitIndicator->node().ActiveSelf(); });
    // Consent comes while the spinner is up, so the SDK's start, its half-second delay and the
    // load must all fit into the two-second wait.
    shell::Gdpr::Get().ChoosePersonalized();
    StepUntilAdvertReady();
    WatchTheAdvert();
    EXPECT_EQ(Places(), (std::vector<std::string>{"start_w"}));
}

TEST_F(PlacesTest, AdvertShownEarlierInTheRunMeansNoWaitAtTheGameStart) {
    Prepare(3, true);
    // Shown without a place, so this advert is logged as an empty string and can't be mistaken for
    // one at the game's start.
    displayer.Show();
    WatchTheAdvert();
    ASSERT_TRUE(displayer.ShownInThisSession());
    OpenTheGame();
    // The limit of 1.2 seconds is shorter than the two-second wait, so the step fails if the
    // screen waits for an advert. The single empty entry below shows that no second advert came.
    f.root.StepUntil([&] { return f.s->sceneController->SceneIsReady(); }, 1.2);
    EXPECT_EQ(Places(), (std::vector<std::string>{""}));
}

TEST_F(PlacesTest, LeavingForTheMenuShowsAnAdvertAndHandsOverWithoutTheHideAnimation) {
    // Even in the first app run leaving for the menu shows an advert; the limit on early runs
    // holds only for the game's start.
    Prepare(1, true);
    f.Show();
    StepUntilAdvertReady();
    f.s->sceneController->OnExitToMainMenuClick();
    WatchTheAdvert();
    f.root.h.Step();
    EXPECT_EQ(Places(), (std::vector<std::string>{"menu"}));
    // Canvas and grid are off one frame after the show, which leaves no time for a hide animation.
    EXPECT_FALSE(f.s->canvas->node().ActiveSelf());
    EXPECT_FALSE(f.s->grid->node().ActiveSelf());
    // The old scene may take a little longer to go, but must be unloaded within a second.
    f.root.StepUntil([&] { return !f.root.h.world.GetScene("Game"); }, 1);
    EXPECT_EQ(f.root.scenesManager.CurrentScene(), shell::SceneName::MainMenu);
}

TEST_F(PlacesTest, RestartAfterGameOverShowsAnAdvertThenStartsANewGame) {
    Prepare(1, true);
    f.Show();
    f.Lay(
        {"......", "3.....", "121212", "212121", "121212", "212121", "121212", "212121", "121212"});
    // Swapping the first two tiles turns the bottom row 121212 into 211212. With the rows above it
    // that makes only pairs, never three in a line, so the move clears nothing and the nearly full
    // board ends the game.
    f.Drag(0, 0, 1, 0);
    f.root.StepUntil([&] { return f.s->gameController->IsGameOver(); });
    // Gives the game-over panel time to come in before its button is tapped.
    f.root.StepSeconds(3.5);
    StepUntilAdvertReady();
    f.Tap(*f.s->gameOverPanel->playButton);
    WatchTheAdvert();
    EXPECT_EQ(Places(), (std::vector<std::string>{"restart"}));
    // One frame after the advert the new game must already have replaced the old one: panel gone
    // and tiles on the grid.
    f.root.h.Step();
    EXPECT_FALSE(f.s->gameController->IsGameOver());
    EXPECT_FALSE(f.s->gameOverPanel->node().ActiveSelf());
    EXPECT_FALSE(f.s->grid->GetTiles().empty());
}

TEST_F(PlacesTest, ClosingTheStatisticsPanelShowsAnAdvertThenSwitchesThePanelOff) {
    Prepare(1, true);
    f.Show();
    protocol::GlobalRank rank;
    rank.ShareId = "s1";
    f.GameOverWithAnswer(std::make_shared<const protocol::GlobalRank>(rank));
    f.Tap(*f.s->gameOverPanel->globalRankingsButton);
    f.root.StepSeconds(1.1);
    scores::GlobalStatsPanel& panel = *f.s->globalStatsPanel;
    ASSERT_TRUE(panel.node().ActiveSelf());
    StepUntilAdvertReady();
    panel.Close();
    f.root.StepUntil([&] { return sdk.houseInterstitial->IsShowing(); });
    EXPECT_TRUE(panel.node().ActiveSelf()) << "no slide while the advert shows";
    WatchTheAdvert();
    f.root.h.Step();
    EXPECT_EQ(Places(), (std::vector<std::string>{"global"}));
    EXPECT_FALSE(panel.node().ActiveSelf());
    EXPECT_FLOAT_EQ(panel.node().GetComponent<engine::RectTransform>()->anchorMin.y, 1);
}

}  // namespace
}  // namespace kolbrisk::ads

namespace kolbrisk::ads {
namespace {

TEST(EnoughScoreTest, FirstScoringTurnOfANewPlayerOpensTheWayToAdverts) {
    test::GameScreenFixture f{{1080, 2400, {}, /*bestScore=*/0}};
    f.Show();
    InterstitialAdDisplayer& displayer = InterstitialAdDisplayer::Get();
    // The tutorial is ended first, so that the laid board and the drag are played as an ordinary
    // turn.
    f.s->tutorialController->StopTutorial();
    f.StepUntilWaiting();
    // Checked before the turn, so that the later true can come only from the score made in it.
    EXPECT_FALSE(displayer.HasEnoughScore());
    f.Lay(
        {"......", "......", "......", "......", "......", "......", "......", "......", "1121.."});
    // The bottom row is y = 0 and is listed last. Swapping the 2 in column 2 with the 1 in column
    // 3 turns 1121 into 1112, and the three 1s in a line give the first points.
    f.Drag(2, 0, 3, 0);
    f.StepUntilWaiting();
    ASSERT_GT(f.root.gameEngine.playerStats->GetBestScore(), 0);
    EXPECT_TRUE(displayer.HasEnoughScore());
}

// The app's start-up tells the interstitial rules about a score from an earlier run.
TEST(EnoughScoreTest, AReturningPlayersBestScoreOpensTheWayFromTheStart) {
    // 0 and 1 are the two sides of the rule: any best score above 0 is enough.
    for (const int best : {0, 1}) {
        test::RootFixture root({}, {}, [best](engine::Harness& h) {
            shell::PlayerStats(h.prefs).SetBestScore(best);
        });
        root.StepSeconds(0.1);
        EXPECT_EQ(InterstitialAdDisplayer::Get().HasEnoughScore(), best > 0) << best;
    }
}

}  // namespace
}  // namespace kolbrisk::ads
