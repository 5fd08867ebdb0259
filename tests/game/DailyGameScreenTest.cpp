// The daily game as the game screen shows it: the board names the day and measures by the day's
// best, the first game to end is the day's result with its place, and the same board played
// again is practice, said so on the board and on the game-over panel and never the result.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "engine/Node.h"
#include "engine/Prefs.h"
#include "engine/Storage.h"
#include "engine/Text.h"
#include "game/GameController.h"
#include "game/TopHeader.h"
#include "protocol/GlobalRank.h"
#include "scores/GameOverPanel.h"
#include "shell/DailyGame.h"
#include "support/GameScreenFixture.h"
#include "support/TempFolder.h"

namespace kolbrisk::game {
namespace {

constexpr int32_t DAILY_SEED = 424242;

// A full board without lines, and a next tile over column 0: a swap that makes no line ends the
// game when that tile finds no room.
const std::vector<std::string> FULL_BOARD{
    "......", "3.....", "121212", "212121", "121212", "212121", "121212", "212121", "121212",
};

struct DailyGameScreenTest : ::testing::Test {
    test::TempFolder folder;
    std::optional<test::GameScreenFixture> f;
    const std::string today = shell::DailyGame::DayOf(engine::SystemUtcNow());

    // Today's seed kept from an earlier run; the player's own best is the fixture's 100.
    void SetUp() override {
        {
            engine::Storage storage(folder.Path());
            engine::Prefs prefs(storage);
            prefs.SetString("daily_day", today);
            prefs.SetInt("daily_seed", DAILY_SEED);
            prefs.Save();
        }
        f.emplace(test::ScreenSetup{.dataFolder = folder.Path()});
    }
    const engine::Node& Header(const char* name) const {
        return *f->s->topHeader->node().FindChild(name);
    }
    std::string HeaderText(const char* name) const {
        const engine::Node& node = Header(name);
        return node.ActiveSelf() ? node.GetComponent<engine::Text>()->text : "";
    }
    scores::GameOverPanel& Panel() const { return *f->s->gameOverPanel; }
    shell::DailyGame& Daily() const { return shell::DailyGame::Get(); }
    // Plays a last move and steps until the panel has slid in.
    void EndTheGame() {
        f->root.StepSeconds(2.1);
        f->Lay(FULL_BOARD);
        f->Drag(0, 0, 1, 0);
        f->root.StepUntil([this] { return Panel().IsVisible(); });
    }
};

TEST_F(DailyGameScreenTest, TheFirstGameToEndIsTheResultAndTheNextOnTheBoardIsPractice) {
    const std::string day = shell::DailyGame::DayCaption(today);
    f->Show(DAILY_SEED);
    EXPECT_EQ(HeaderText("ModeLabel"), "DAILY \u00b7 " + day);
    EXPECT_EQ(HeaderText("BestCaption"), "DAY'S BEST");
    EXPECT_EQ(HeaderText("BestValue"), "0") << "the day's best, not the player's 100";
    EXPECT_FALSE(f->s->gameController->DailyPractice());

    EndTheGame();
    ASSERT_TRUE(Daily().Played());
    const int result = Daily().ResultScore();
    EXPECT_EQ(Panel().gameOverLabel->text, scores::GameOverPanel::TITLE);
    EXPECT_EQ(Panel().bestCaption->text, "DAY'S BEST");
    EXPECT_EQ(Panel().playLabel->text, scores::GameOverPanel::PRACTICE);
    // The service places the result among the day's games; the day keeps that place.
    auto rank = std::make_shared<protocol::GlobalRank>();
    rank->Daily = protocol::DailyPosition{today, 12, 340};
    f->GameOverWithAnswer(rank, result);
    EXPECT_EQ(Panel().gameOverLabel->text, "DAILY \u00b7 12th of 340");
    EXPECT_EQ(Daily().ResultPlace(), "12th of 340");

    f->Tap(*Panel().playButton);
    f->root.StepUntil([this] { return f->WaitingForMove(); });
    EXPECT_EQ(f->s->gameController->Seed(), DAILY_SEED);
    EXPECT_TRUE(f->s->gameController->DailyPractice());
    EXPECT_EQ(HeaderText("ModeLabel"), "DAILY PRACTICE \u00b7 " + day);

    // Practice that ends keeps the result, and a place the service gives it is not the day's.
    EndTheGame();
    EXPECT_EQ(Panel().gameOverLabel->text, scores::GameOverPanel::PracticeTitle(result));
    auto practiceRank = std::make_shared<protocol::GlobalRank>();
    practiceRank->Daily = protocol::DailyPosition{today, 1, 341};
    f->GameOverWithAnswer(practiceRank, result + 5000);
    EXPECT_EQ(Panel().gameOverLabel->text, scores::GameOverPanel::PracticeTitle(result));
    EXPECT_EQ(Daily().ResultScore(), result);
    EXPECT_EQ(Daily().ResultPlace(), "12th of 340");

    // The normal game is named by nothing and measured by the player's own best.
    f->ShowMenu();
    f->Show();
    EXPECT_EQ(HeaderText("ModeLabel"), "");
    EXPECT_EQ(HeaderText("BestCaption"), "BEST");
    EXPECT_EQ(HeaderText("BestValue"), "100");
    EndTheGame();
    EXPECT_EQ(Panel().playLabel->text, scores::GameOverPanel::PLAY);
    EXPECT_EQ(Panel().bestCaption->text, "BEST");
}

}  // namespace
}  // namespace kolbrisk::game
