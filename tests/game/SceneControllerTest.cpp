// The game scene's hand-over: the show sequence that reveals the board and then the screen, the
// back key and the menu button with their locks, and the way back to the main menu with the
// header and row sliding out under the fading cover.
#include "game/SceneController.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/Button.h"
#include "engine/Node.h"
#include "engine/RectTransform.h"
#include "engine/Sprite.h"
#include "game/BarrierPoints.h"
#include "game/GameController.h"
#include "game/MenuDialog.h"
#include "game/RestartDialog.h"
#include "game/SceneLayer.h"
#include "game/TopHeader.h"
#include "rules/Grid.h"
#include "scores/ShareDialog.h"
#include "shell/GameEngine.h"
#include "shell/PrefsManager.h"
#include "shell/ScenesManager.h"
#include "shell/SettingsDialog.h"
#include "support/GameScreenFixture.h"

namespace kolbrisk::game {
namespace {

using test::GameScreenFixture;

bool Shown(const engine::Component* c) { return c->node().ActiveSelf(); }

TEST(SceneControllerTest, ShowRevealsTheBoardThenStartsTheGameHalfASecondLater) {
    GameScreenFixture f;
    f.root.gameEngine.StartGame();
    f.root.StepUntil([&] { return f.s != nullptr; });  // the scene's first frame has run
    EXPECT_FALSE(Shown(f.s->grid));
    EXPECT_FALSE(Shown(f.s->barrierPoints));
    EXPECT_FALSE(f.s->canvas->node().ActiveSelf());
    EXPECT_FALSE(Shown(f.s->sceneLayer));

    // The main menu has gone far enough: the board shows and its cells fade in over 1 s.
    f.root.StepUntil([&] { return Shown(f.s->grid); });
    const engine::Sprite& cell = *f.s->grid->TileBackgroundSprites().front();
    EXPECT_NEAR(cell.color.r, f.s->grid->fadeInStartColor.r, 0.01f) << "one frame into the fade";
    EXPECT_FALSE(f.s->canvas->node().ActiveSelf());
    EXPECT_FALSE(f.s->sceneController->SceneIsReady());

    f.root.StepSeconds(0.45);
    EXPECT_FALSE(f.s->canvas->node().ActiveSelf());
    f.root.StepSeconds(0.1);
    EXPECT_TRUE(f.s->canvas->node().ActiveSelf());
    EXPECT_TRUE(f.s->sceneController->SceneIsReady());
    EXPECT_EQ(f.s->gameController->Turn(), 1);
    EXPECT_TRUE(Shown(f.s->barrierPoints));

    // The header drops in from above the screen as the game starts, and rests as the board
    // ends its fade, 1.1 s after the board showed.
    const engine::RectTransform& header = f.s->topHeader->rectTransform();
    const float above = header.anchoredPosition.y;
    f.root.StepSeconds(0.2);
    const float underWay = header.anchoredPosition.y;
    EXPECT_LT(underWay, above);
    f.root.StepSeconds(0.35);
    const float rest = header.anchoredPosition.y;
    EXPECT_LT(rest, underWay);
    f.root.StepSeconds(1.5);
    EXPECT_FLOAT_EQ(header.anchoredPosition.y, rest);
    EXPECT_EQ(cell.color, f.s->grid->tileBackgroundColor);
}

struct OpenSceneTest : ::testing::Test {
    GameScreenFixture f;
    void SetUp() override { f.Show(); }
    void Back() {
        f.root.h.PressBack();
        f.root.h.Step(1);
        f.root.h.ReleaseBack();
        f.root.h.Step(1);
    }
    MenuDialog& Menu() const { return *f.s->menuDialog; }
};

TEST_F(OpenSceneTest, BackKeyOpensAndClosesTheMenuAtMostTwiceASecond) {
    EXPECT_TRUE(f.root.h.platform.BackTrapped()) << "in a game the back gesture is the game's";
    Back();
    EXPECT_TRUE(Menu().visible);
    EXPECT_TRUE(f.root.gameEngine.GamePlayBlocked);
    f.root.StepSeconds(0.3);
    Back();
    EXPECT_FALSE(Menu().closing) << "a second press within half a second does nothing";
    f.root.StepSeconds(0.3);
    Back();
    EXPECT_TRUE(Menu().closing);
    f.root.StepUntil([&] { return !Menu().visible; });
    EXPECT_FALSE(f.root.gameEngine.GamePlayBlocked);

    // While the game is over the key does nothing.
    f.root.StepSeconds(1.1);
    f.s->gameController->GameOver();
    Back();
    EXPECT_FALSE(Menu().visible);
}

// The restart question sits where the menu was: back closes the question and leaves the game
// as it is, rather than opening the menu behind it. A dialog that waits for its work keeps
// the key.
TEST_F(OpenSceneTest, BackKeyClosesTheOpenDialogFirst) {
    RestartDialog& restart = *f.s->restartDialog;
    Back();
    f.root.StepSeconds(0.6);
    Menu().RestartBoard();
    f.root.StepUntil([&] { return !Menu().visible; });
    ASSERT_TRUE(restart.visible);
    Back();
    EXPECT_TRUE(restart.closing);
    f.root.StepUntil([&] { return !restart.visible; });
    f.root.StepSeconds(0.6);
    EXPECT_FALSE(Menu().visible) << "the key went to the question, not to the screen";
    EXPECT_FALSE(f.root.gameEngine.GamePlayBlocked);

    scores::ShareDialog& share = *f.s->shareDialog;
    share.Show();
    f.root.StepSeconds(0.6);
    Back();
    f.root.StepSeconds(0.6);
    EXPECT_TRUE(share.visible);
    EXPECT_FALSE(share.closing);
    EXPECT_FALSE(Menu().visible);
}

// SETTINGS, below the menu's three buttons, opens the settings over the board; a change there
// is stored, and back closes them and leaves the game as it is.
TEST_F(OpenSceneTest, SettingsOpenFromTheMenuAndBackClosesThem) {
    Back();
    f.root.StepSeconds(0.6);
    const auto button = [&](const char* name) {
        return Menu().node().FindChild(std::string("Card/") + name)
            ->GetComponent<engine::RectTransform>();
    };
    EXPECT_LT(button("SettingsButton")->anchoredPosition.y,
              button("ExitButton")->anchoredPosition.y);
    EXPECT_LT(button("ExitButton")->anchoredPosition.y,
              button("RestartButton")->anchoredPosition.y);
    f.Tap(*button("SettingsButton")->node().GetComponent<engine::Button>());
    shell::SettingsDialog& settings = *f.s->settingsDialog;
    f.root.StepUntil([&] { return !Menu().visible; });
    ASSERT_TRUE(settings.visible);
    f.root.StepSeconds(0.6);
    const bool fast = shell::PrefsManager(f.root.h.world.prefs()).GetFastAnimations();
    settings.OnFastAnimationsClick();
    EXPECT_NE(shell::PrefsManager(f.root.h.world.prefs()).GetFastAnimations(), fast);
    const int turn = f.s->gameController->Turn();
    Back();
    EXPECT_TRUE(settings.closing);
    f.root.StepUntil([&] { return !settings.visible; });
    f.root.StepSeconds(0.6);
    EXPECT_FALSE(Menu().visible);
    EXPECT_FALSE(f.root.gameEngine.GamePlayBlocked);
    EXPECT_EQ(f.s->gameController->Turn(), turn);
}

TEST_F(OpenSceneTest, MenuButtonOpensTheMenuOncePerSecond) {
    engine::Button& button =
        *f.s->topHeader->node().FindChild("MenuButton")->GetComponent<engine::Button>();
    f.Tap(button);
    ASSERT_TRUE(Menu().visible);
    Menu().Close();
    f.root.StepUntil([&] { return !Menu().visible; });
    f.Tap(button);
    EXPECT_FALSE(Menu().visible) << "within a second of the last opening";
    f.root.StepSeconds(0.7);
    f.Tap(button);
    EXPECT_TRUE(Menu().visible);
}

TEST(SceneControllerShowTest, BackKeyDuringTheShowDoesNothing) {
    GameScreenFixture f;
    f.root.gameEngine.StartGame();
    f.root.StepUntil([&] { return f.s != nullptr && Shown(f.s->grid); });
    f.root.h.PressBack();
    f.root.h.Step(1);
    EXPECT_FALSE(f.s->menuDialog->visible);
}

// The menu closes first; then the header and the combo row slide out, the cover fades in from
// 0.25 s, the main menu may show at 0.75 s and the game scene goes at 1.15 s.
TEST_F(OpenSceneTest, ExitToTheMainMenuSlidesOutUnderTheCover) {
    f.root.StepSeconds(2.1);  // the header is in
    Back();
    f.root.StepSeconds(0.5);
    auto* exit = Menu().node().FindChild("Card/ExitButton")->GetComponent<engine::Button>();
    f.Tap(*exit);
    EXPECT_TRUE(Menu().closing);
    const engine::RectTransform& header = f.s->topHeader->rectTransform();
    const float rest = header.anchoredPosition.y;
    f.root.StepUntil([&] { return header.anchoredPosition.y > rest; });
    EXPECT_FALSE(Menu().visible);
    const int64_t hideStart = f.root.h.world.time().frameCount;
    f.root.StepUntil([&] { return Shown(f.s->sceneLayer); });
    const int64_t coverFrame = f.root.h.world.time().frameCount;
    EXPECT_NEAR(static_cast<double>(coverFrame - hideStart) / 60, 0.25, 0.05);
    EXPECT_LT(f.s->sceneLayer->image().color.a, 0.2f) << "the cover fades in from transparent";

    f.root.StepUntil([&] {
        const auto calls = f.root.Calls();
        return std::find(calls.begin(), calls.end(), "MainMenu.ShowScene(Game)") != calls.end();
    });
    EXPECT_NEAR(static_cast<double>(f.root.calls.back().frame - coverFrame) / 60, 0.5, 0.05);
    EXPECT_TRUE(f.root.h.world.GetScene("Game") != nullptr) << "unloaded only later";
    f.root.StepUntil([&] { return f.root.h.world.GetScene("Game") == nullptr; });
    EXPECT_NEAR(static_cast<double>(f.root.h.world.time().frameCount - f.root.calls.back().frame) /
                    60,
                0.4, 0.05);
}

}  // namespace
}  // namespace kolbrisk::game
