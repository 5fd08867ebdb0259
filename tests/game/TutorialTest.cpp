// The guided first game: its fixed board, the three scripted turns with their texts, events and
// next tiles, the limits on the swap input, the finger's loop, and the real game after it.
#include "game/TutorialController.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/Button.h"
#include "engine/Node.h"
#include "engine/RectTransform.h"
#include "engine/Sprite.h"
#include "engine/Text.h"
#include "game/BoardCaption.h"
#include "game/GameController.h"
#include "game/GameSaveFileManager.h"
#include "game/MenuDialog.h"
#include "game/ScoreController.h"
#include "game/TutorialFinger.h"
#include "rules/Grid.h"
#include "rules/MergeController.h"
#include "rules/MoveController.h"
#include "scenes/HeadlessGame.h"
#include "shell/GameEngine.h"
#include "support/GameScreenFixture.h"
#include "support/TempFolder.h"

namespace kolbrisk::game {
namespace {

using test::GameScreenFixture;

std::vector<std::string> Lines(const std::string& dump) {
    std::vector<std::string> lines;
    size_t start = 0;
    for (size_t end; (end = dump.find('\n', start)) != std::string::npos; start = end + 1) {
        lines.push_back(dump.substr(start, end - start));
    }
    return lines;
}

struct TutorialTest : ::testing::Test {
    GameScreenFixture f{{1080, 2400, {}, /*bestScore=*/0}};
    TutorialController* tutorial = nullptr;

    void SetUp() override {
        f.Show();
        tutorial = f.s->tutorialController;
    }
    // The dump's rows, top (row 8) first.
    std::vector<std::string> Rows() const {
        return Lines(f.s->grid->GetTileArray().DumpAsString());
    }
    bool FingerShown() const { return tutorial->tutorialFinger->node().ActiveSelf(); }
    bool MarkersShown() const {
        return tutorial->tutorialTile1->ActiveSelf() && tutorial->tutorialTile2->ActiveSelf();
    }
    void Move(int x1, int y1, int x2, int y2) {
        f.Drag(x1, y1, x2, y2);
        f.StepUntilWaiting();
    }
};

TEST_F(TutorialTest, ThreeScriptedTurnsThenTheRealGame) {
    ASSERT_TRUE(tutorial->tutorialEnabled);
    std::vector<std::string> rows = Rows();
    EXPECT_EQ(rows[1], "1.32.2") << "turn 1's next tiles";
    EXPECT_EQ(std::vector<std::string>(rows.begin() + 6, rows.end()),
              (std::vector<std::string>{"231212", "123133", "112233"}));
    EXPECT_EQ(tutorial->text->text, TutorialController::TURN1_TEXT);
    EXPECT_TRUE(tutorial->panel->ActiveSelf());
    EXPECT_TRUE(FingerShown());
    EXPECT_EQ(tutorial->tutorialFinger->PositionStart().x, 1);
    EXPECT_EQ(tutorial->tutorialFinger->PositionEnd().x, 5);

    Move(1, 2, 5, 2);
    EXPECT_GT(f.s->scoreController->ShownScore(), 0) << "the shown move merges";
    ASSERT_EQ(tutorial->Turn(), 2);
    rows = Rows();
    EXPECT_EQ(rows[0], ".....3");
    EXPECT_EQ(rows[1], ".3..12");
    EXPECT_EQ(tutorial->text->text, TutorialController::TURN2_TEXT);
    EXPECT_TRUE(tutorial->panel->ActiveSelf());

    const int afterFirst = f.s->scoreController->ShownScore();
    Move(2, 2, 2, 0);
    EXPECT_GT(f.s->scoreController->ShownScore(), afterFirst);
    ASSERT_EQ(tutorial->Turn(), 3);
    EXPECT_EQ(Rows()[1], "2123..");
    EXPECT_FALSE(tutorial->panel->ActiveSelf()) << "turn 3 has no text";
    EXPECT_TRUE(FingerShown());

    // The last turn ends with the board blocked, waiting for the play button.
    f.Drag(0, 1, 4, 1);
    f.root.StepUntil([this] { return tutorial->Turn() == 4; });
    ASSERT_EQ(tutorial->Turn(), 4);
    ASSERT_FALSE(f.s->gameController->ShowingTurn());
    EXPECT_EQ(tutorial->text->text, TutorialController::CLOSING_TEXT);
    EXPECT_TRUE(tutorial->panel->ActiveSelf());
    // The panel explains the row and the barrier: no board caption says it again under it.
    f.root.StepSeconds(1);
    EXPECT_FALSE(f.s->boardCaption->Showing()) << f.s->boardCaption->text->text;
    EXPECT_TRUE(tutorial->playButton->node().ActiveSelf());
    EXPECT_TRUE(f.s->moveController->blocked) << "the board waits for the play button";
    const auto& textRect = *tutorial->text->node().GetComponent<engine::RectTransform>();
    EXPECT_FLOAT_EQ(textRect.OffsetMin().y, TutorialController::TEXT_BOTTOM_WITH_BUTTON);

    // Tutorial moves are neither saved nor recorded as the player's best.
    EXPECT_FALSE(f.root.h.storage.Exists(GameSaveFileManager::FILE_NAME));
    EXPECT_EQ(f.root.gameEngine.playerStats->GetBestScore(), 0);

    f.Tap(*tutorial->playButton);
    f.StepUntilWaiting();
    EXPECT_FALSE(tutorial->tutorialEnabled);
    EXPECT_FALSE(tutorial->panel->ActiveSelf());
    EXPECT_FALSE(tutorial->playButton->node().ActiveSelf());
    EXPECT_FLOAT_EQ(textRect.OffsetMin().y, TutorialController::TEXT_BOTTOM);
    EXPECT_EQ(f.s->scoreController->ShownScore(), 0);
    EXPECT_EQ(f.s->gameController->Turn(), 1);
    EXPECT_TRUE(f.s->gameController->TurnsData().empty());
    EXPECT_FALSE(f.s->moveController->blocked);

    ASSERT_EQ(f.events.size(), 4u);
    for (int turn = 1; turn <= 3; ++turn) {
        const auto& e = f.events[static_cast<size_t>(turn - 1)];
        EXPECT_EQ(e.name, "tutorial_swapped");
        EXPECT_EQ(e.parameters, (UsageEventParameters{{"turn", std::to_string(turn)}}));
    }
    EXPECT_EQ(f.events[3].name, "tutorial_finished");
    EXPECT_TRUE(f.events[3].parameters.empty());

    // Left before a move and opened again, the game does not bring the tutorial back.
    f.ShowMenu();
    f.Show();
    EXPECT_FALSE(f.s->tutorialController->tutorialEnabled);
    EXPECT_FALSE(f.s->moveController->blocked);
}

TEST_F(TutorialTest, OnlyTheShownTileMovesAndOnlyOntoTheShownTarget) {
    // Another tile cannot be picked up.
    f.root.h.PressAt(f.WorldOf(0, 0));
    f.root.h.Step(1);
    EXPECT_EQ(f.s->moveController->DraggedTile(), nullptr);
    f.root.h.ReleaseAt(f.WorldOf(0, 0));
    f.root.h.Step(1);
    EXPECT_TRUE(FingerShown());
    EXPECT_FALSE(f.s->moveController->blocked);

    // The shown tile dropped on another tile of its row goes back, and the guide returns.
    f.root.h.PressAt(f.WorldOf(1, 2));
    f.root.h.Step(1);
    EXPECT_NE(f.s->moveController->DraggedTile(), nullptr);
    EXPECT_FALSE(FingerShown());
    EXPECT_FALSE(MarkersShown());
    f.root.h.MoveTo(f.WorldOf(3, 2));
    f.root.h.Step(1);
    EXPECT_EQ(f.s->moveController->TargetTile(), nullptr);
    f.root.h.ReleaseAt(f.WorldOf(3, 2));
    f.root.h.Step(1);
    f.StepUntilWaiting();
    EXPECT_TRUE(f.s->gameController->TurnsData().empty());
    EXPECT_TRUE(FingerShown());
    EXPECT_TRUE(MarkersShown());
    EXPECT_TRUE(f.events.empty());

    // The restart is not offered during the tutorial.
    f.s->menuDialog->Show();
    EXPECT_FALSE(f.s->menuDialog->restartButton->interactable);
    f.s->menuDialog->Close();
    f.root.StepSeconds(1);

    f.Drag(1, 2, 5, 2);
    f.root.StepSeconds(0.3);  // the swap has landed; the merges run
    EXPECT_EQ(f.s->gameController->TurnsData().size(), 1u);
    ASSERT_EQ(f.events.size(), 1u);
    EXPECT_EQ(tutorial->Turn(), 1);
    EXPECT_FALSE(tutorial->panel->ActiveSelf()) << "the swap hides the explanation";
}

// The finger points at the tile without hiding its number: its disc keeps clear of the middle
// of the cell, where the number is drawn (about 0.3 × 0.4 of a cell at the tile's size).
TEST_F(TutorialTest, FingerLeavesTheNumberInSight) {
    const engine::Node& tip = *tutorial->tutorialFinger->node().FindChild("Finger");
    const auto& disc = *tip.GetComponent<engine::Sprite>();
    const engine::Vec3 c = tip.localPosition;
    const float nearX = std::clamp(c.x, -0.16f, 0.16f);
    const float nearY = std::clamp(c.y, -0.2f, 0.2f);
    EXPECT_GT(std::hypot(c.x - nearX, c.y - nearY), disc.size.x / 2)
        << "the finger's disc covers the number";
}

// Fade in 0.2 s at the start, 0.5 s per cell to the end (InOutQuad), fade out 0.2 s, again.
TEST_F(TutorialTest, FingerLoopsAlongItsPath) {
    TutorialFinger& finger = *tutorial->tutorialFinger;
    const auto& sprite = *finger.node().FindChild("Finger")->GetComponent<engine::Sprite>();
    finger.Show();
    EXPECT_EQ(finger.node().localPosition.x, 1);
    EXPECT_EQ(sprite.color.a, 0);
    f.root.StepSeconds(0.1);
    EXPECT_GT(sprite.color.a, 0.5f);  // OutQuad: three quarters of the way at half the time
    f.root.StepSeconds(0.1 + 1.0);     // half of the four cells' 2 s
    EXPECT_NEAR(finger.node().localPosition.x, 3, 0.1f);
    f.root.StepSeconds(1.0);
    EXPECT_NEAR(finger.node().localPosition.x, 5, 0.01f);
    f.root.StepSeconds(0.3);
    EXPECT_NEAR(finger.node().localPosition.x, 1, 0.05f) << "back at the start";

    finger.Hide();
    f.root.StepSeconds(1);
    EXPECT_FALSE(finger.node().ActiveSelf());
}

// Replays and automatic play never see the tutorial, whatever the player's records.
TEST(TutorialToolsTest, HeadlessGameNeverRunsIt) {
    test::TempFolder folder;
    engine::Storage storage(folder.Path());
    engine::Prefs prefs(storage);
    shell::PlayerStats stats(prefs);  // a best score of 0
    scenes::GameServices services;
    services.playerStats = &stats;
    scenes::HeadlessGame game({}, {}, false, services);
    game.NewGame(7);
    EXPECT_FALSE(game.scene().tutorialController->tutorialEnabled);
    EXPECT_NE(Lines(game.Board()).back(), "112233");
}

}  // namespace
}  // namespace kolbrisk::game
