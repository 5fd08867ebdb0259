// The game-over sequence on the screen, and both restarts: from the game-over panel, and from
// the menu in the middle of a game through the restart dialog.
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "engine/AudioSource.h"
#include "engine/Button.h"
#include "engine/Node.h"
#include "engine/RectTransform.h"
#include "engine/Text.h"
#include "game/BarrierPoints.h"
#include "game/GameController.h"
#include "game/GameSaveFileManager.h"
#include "game/LostTileMarker.h"
#include "game/MenuDialog.h"
#include "game/RestartDialog.h"
#include "game/ScoreController.h"
#include "game/ScreenPositioner.h"
#include "game/TopHeader.h"
#include "rules/Grid.h"
#include "rules/MoveController.h"
#include "rules/Tile.h"
#include "scores/GameOverPanel.h"
#include "shell/AudioController.h"
#include "shell/GameEngine.h"
#include "shell/PlayerStats.h"
#include "support/GameScreenFixture.h"

namespace kolbrisk::game {
namespace {

using test::GameScreenFixture;

// A full board without lines, and a next tile over column 0: any swap that makes no line ends
// the game when that tile finds no room.
const std::vector<std::string> FULL_BOARD{
    "......", "3.....", "121212", "212121", "121212", "212121", "121212", "212121", "121212",
};

struct GameOverAndRestartTest : ::testing::Test {
    GameScreenFixture f;
    GameController* game = nullptr;

    void SetUp() override {
        f.Show();
        f.root.StepSeconds(2.1);  // the header and the combo row are in
        game = f.s->gameController;
    }
    bool HeaderShown() const { return f.s->topHeader->node().ActiveSelf(); }
    bool PanelShown() const { return f.s->gameOverPanel->node().ActiveSelf(); }
    float BoardScale() const { return f.s->grid->node().localScale.x; }
    bool SaveExists() const { return f.root.h.storage.Exists(GameSaveFileManager::FILE_NAME); }
    bool LostTileFramed() const { return f.s->lostTileMarker->frame->ActiveSelf(); }

    // Plays the last move of a game and steps to the frame in which it ends.
    void EndTheGame() {
        f.Lay(FULL_BOARD);
        f.Drag(0, 0, 1, 0);
        f.root.StepUntil([this] { return game->IsGameOver(); });
    }
};

TEST_F(GameOverAndRestartTest, GameOverHidesTheHeaderAndRowThenLiftsTheBoardAndSlidesInThePanel) {
    f.root.h.world.audio().SetDeviceAttached(true);  // a sound once played stays playing
    const int games = f.root.gameEngine.playerStats->GetGameNumber();
    const float normalScale = BoardScale();
    EndTheGame();
    EXPECT_FALSE(SaveExists());
    EXPECT_EQ(f.root.gameEngine.playerStats->GetGameNumber(), games + 1);
    EXPECT_TRUE(f.root.audio.SourceOf("GameOver").IsPlaying());

    // For two seconds the finished board stays as it is, the tile that found no room framed.
    f.root.StepSeconds(0.05);
    EXPECT_TRUE(LostTileFramed());
    f.root.StepSeconds(1.9);
    EXPECT_TRUE(HeaderShown());
    EXPECT_TRUE(f.s->barrierPoints->node().ActiveSelf());
    EXPECT_FALSE(PanelShown());
    EXPECT_FLOAT_EQ(BoardScale(), normalScale);

    f.root.StepSeconds(0.1);
    EXPECT_FALSE(HeaderShown());
    EXPECT_FALSE(f.s->barrierPoints->node().ActiveSelf());
    EXPECT_TRUE(PanelShown());
    EXPECT_EQ(f.s->gameOverPanel->scoreValue->text, "0");
    EXPECT_LT(BoardScale(), normalScale);
    EXPECT_FALSE(f.s->gameOverPanel->IsVisible()) << "still sliding in";

    f.root.StepSeconds(0.5);
    EXPECT_FLOAT_EQ(BoardScale(), f.s->screenPositioner->gridScale);
    f.root.StepSeconds(0.8);
    EXPECT_TRUE(f.s->gameOverPanel->IsVisible());
}

// Tiles shrink while the panel slides out; half a second later the board is cleared and moves
// back, and half a second after that the new game starts and the header slides in.
TEST_F(GameOverAndRestartTest, PlayButtonRestartsAfterGameOver) {
    const float normalScale = BoardScale();
    EndTheGame();
    f.root.StepSeconds(3.5);
    ASSERT_TRUE(f.s->gameOverPanel->IsVisible());
    const int32_t oldSeed = game->Seed();
    const float overScale = BoardScale();
    const rules::Tile* tile = f.s->grid->GetTiles().front();

    f.Tap(*f.s->gameOverPanel->playButton);
    f.root.StepSeconds(0.2);
    EXPECT_LT(tile->node().localScale.x, 1);
    EXPECT_GT(tile->node().localScale.x, 0);
    f.root.StepSeconds(0.4);
    EXPECT_TRUE(f.s->grid->GetTiles().empty());
    EXPECT_TRUE(game->IsGameOver());
    EXPECT_GT(BoardScale(), overScale) << "on its way back";
    EXPECT_LT(BoardScale(), normalScale);
    f.root.StepSeconds(0.3);
    EXPECT_FALSE(PanelShown()) << "slid out and hidden after 0.75 s";

    f.root.StepSeconds(0.2);
    EXPECT_FALSE(game->IsGameOver());
    EXPECT_EQ(game->Turn(), 1);
    EXPECT_FALSE(f.s->grid->GetTiles().empty());
    EXPECT_FLOAT_EQ(BoardScale(), normalScale);
    EXPECT_NE(game->Seed(), oldSeed);
    EXPECT_FALSE(LostTileFramed());
    EXPECT_TRUE(HeaderShown());
    EXPECT_TRUE(f.s->barrierPoints->node().ActiveSelf());
    const engine::RectTransform& header = f.s->topHeader->rectTransform();
    const float headerFrom = header.anchoredPosition.y;
    f.root.StepSeconds(2.1);
    EXPECT_LT(header.anchoredPosition.y, headerFrom) << "dropped in from above";
}

TEST_F(GameOverAndRestartTest, RestartFromTheMenuStartsANewGameOnceTheDialogHasGone) {
    // A scoring move, so that the next turn is saved.
    f.Lay(
        {"......", "......", "......", "......", "......", "......", "......", "..1...", "113..."});
    f.Drag(2, 0, 2, 1);
    f.StepUntilWaiting();
    ASSERT_GT(f.s->scoreController->ShownScore(), 0);
    ASSERT_TRUE(SaveExists());

    f.Tap(*f.s->topHeader->node().FindChild("MenuButton")->GetComponent<engine::Button>());
    f.root.StepSeconds(0.5);
    ASSERT_TRUE(f.s->menuDialog->visible);
    EXPECT_TRUE(f.s->menuDialog->restartButton->interactable);
    f.Tap(*f.s->menuDialog->restartButton);
    f.root.StepSeconds(0.5);
    EXPECT_FALSE(f.s->menuDialog->visible);
    ASSERT_TRUE(f.s->restartDialog->visible);

    auto* confirm = f.s->restartDialog->node().FindChild("Card/ConfirmButton");
    f.Tap(*confirm->GetComponent<engine::Button>());
    f.root.StepSeconds(0.2);
    EXPECT_TRUE(f.s->restartDialog->visible) << "sliding out";
    EXPECT_TRUE(SaveExists()) << "the game is thrown away once the dialog has gone";
    EXPECT_GT(f.s->scoreController->ShownScore(), 0);
    f.root.StepUntil([this] { return !f.s->restartDialog->visible; });
    f.root.h.Step(1);
    EXPECT_FALSE(SaveExists());
    EXPECT_EQ(f.s->scoreController->ShownScore(), 0);
    EXPECT_EQ(game->Turn(), 1);
    EXPECT_TRUE(game->TurnsData().empty());
    EXPECT_FALSE(f.root.gameEngine.GamePlayBlocked);
}

// A turn can end with a single tile left on the board (an advance took the rest): with no swap
// possible the game ends there instead of waiting for a move. The move here lines up three 5s;
// the 6 they make advances and takes the 1 away.
TEST_F(GameOverAndRestartTest, ATurnWithNoPossibleSwapEndsTheGame) {
    const auto playOn = [this](const std::string& row1) {
        f.Lay({"......", "......", "......", "......", "......", "......", "......", row1,
               "5515.."});
        game->PlayMove(3, 2, 0.25);
        f.StepUntilWaiting(30);
    };
    // A tile left beside the 6, or one that falls next to it, still makes a swap.
    for (const std::string row1 : {"....2.", "2....."}) {
        const int turn = game->Turn();
        playOn(row1);
        EXPECT_FALSE(game->IsGameOver()) << row1;
        EXPECT_EQ(game->Turn(), turn + 1);
    }
    const int turn = game->Turn();
    playOn("......");
    EXPECT_TRUE(game->IsGameOver());
    EXPECT_TRUE(f.s->moveController->blocked);
    EXPECT_EQ(game->Turn(), turn);
    EXPECT_FALSE(SaveExists());
    f.root.StepSeconds(2.1);
    EXPECT_TRUE(PanelShown());
}


// A game that beats every earlier game's score says so on the game-over panel; one that does not
// keeps the plain caption. The 5s merge scores, then no swap is left.
TEST(GameOverNewBestTest, ThePanelMarksANewBest) {
    struct Case {
        int storedBest;
        const char* caption;
    };
    // A stored best of 0 would start the tutorial instead.
    for (const Case c : {Case{1, scores::GameOverPanel::NEW_BEST_CAPTION},
                         Case{1000000, scores::GameOverPanel::BEST_CAPTION}}) {
        SCOPED_TRACE(c.storedBest);
        GameScreenFixture f;
        f.root.gameEngine.playerStats->SetBestScore(c.storedBest);
        f.Show();
        f.root.StepSeconds(2.1);
        f.Lay({"......", "......", "......", "......", "......", "......", "......", "......",
               "5515.."});
        f.s->gameController->PlayMove(3, 2, 0.25);
        f.root.StepUntil([&] { return f.s->gameController->IsGameOver(); });
        f.root.StepSeconds(3);
        ASSERT_TRUE(f.s->gameOverPanel->node().ActiveSelf());
        EXPECT_EQ(f.s->gameOverPanel->bestCaption->text, c.caption);
    }
}

}  // namespace
}  // namespace kolbrisk::game
