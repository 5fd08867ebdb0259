// The scripted player's visit to the day's game: what the menu, the board and the game-over
// panel say of it, the first game to end as the day's result, and the same board offered again
// as practice.
#include "AppPlayer.h"

#include <stdexcept>

#include "engine/Button.h"
#include "engine/Node.h"
#include "engine/Scene.h"
#include "engine/Text.h"
#include "engine/World.h"
#include "game/GameController.h"
#include "game/MenuDialog.h"
#include "game/TopHeader.h"
#include "rules/Grid.h"
#include "scenes/GameScene.h"
#include "scores/GameOverPanel.h"
#include "shell/GameEngine.h"
#include "shell/ScenesManager.h"
#include "stats/StatsSender.h"
#include "support/BoardFixture.h"

namespace kolbrisk::test {

namespace {

// A full board without lines, and a next tile over column 0: a swap that makes no line ends the
// game when that tile finds no room.
const std::vector<std::string> FULL_BOARD{
    "......", "3.....", "121212", "212121", "121212", "212121", "121212", "212121", "121212",
};

shell::ScenesManager& Scenes() {
    return *shell::GameEngine::Get().scenesManager;
}

}  // namespace

std::string AppPlayer::MenuText(const char* name) const {
    return MenuNode(name).GetComponent<engine::Text>()->text;
}

std::string AppPlayer::HeaderMode() const {
    const engine::Node* mode = Game().topHeader->node().FindChild("ModeLabel");
    return mode && mode->ActiveInHierarchy() ? mode->GetComponent<engine::Text>()->text : "";
}

engine::Routine AppPlayer::DailyScript() {
    const std::function<bool()> menuShown = [this] {
        const engine::Scene* menu = world().GetScene("MainMenu");
        const engine::Node* daily = menu ? menu->Find("DailyButton") : nullptr;
        return daily && daily->ActiveInHierarchy() && !Scenes().Blocked();
    };
    co_await Until(menuShown, 10, "the main menu");
    co_await AnswerConsent();
    const std::function<bool()> known = [this] {
        return MenuText("DailyCaption") != "Asking for today's game";
    };
    co_await Until(known, 10, "today's game to be known");
    co_await engine::WaitForSeconds{1.5};
    dailySaid.emplace_back("menu", MenuText("DailyCaption"));
    TakeShot("daily-menu");

    co_await Tap(MenuNode("DailyButton"));
    const std::function<bool()> board = [this] {
        return scenes::FindGameScene(world()) && WaitingForMove();
    };
    co_await Until(board, 15, "the daily board");
    co_await engine::WaitForSeconds{2.2};  // the header's slide-in
    dailySaid.emplace_back("board", HeaderMode());
    TakeShot("daily-board");

    // The game's last move: a board with no room for the waiting tile.
    scenes::GameScene& s = Game();
    LayGame(*s.gameController, FULL_BOARD, 0, 40);
    co_await engine::NextFrame{};
    co_await PlayMove(s.grid->GetTileAtCell(0), s.grid->GetTileAtCell(1));
    const std::function<bool()> placed = [&s] {
        return s.gameOverPanel->IsVisible() &&
               s.gameOverPanel->gameOverLabel->text != scores::GameOverPanel::TITLE;
    };
    co_await Until(placed, 15, "the day's place on the game-over panel");
    co_await engine::WaitForSeconds{1.5};  // the buttons' slide-in
    dailySaid.emplace_back("over-title", s.gameOverPanel->gameOverLabel->text);
    dailySaid.emplace_back("over-play", s.gameOverPanel->playLabel->text);
    TakeShot("daily-over");

    co_await Tap(s.gameOverPanel->playButton->node());
    const std::function<bool()> practice = [this, &s] {
        return !s.gameOverPanel->IsVisible() && WaitingForMove();
    };
    co_await Until(practice, 15, "the practice board");
    co_await engine::WaitForSeconds{2.5};
    dailySaid.emplace_back("practice", HeaderMode());
    TakeShot("daily-practice");

    co_await ExitToMenu();
    co_await Until(menuShown, 10, "the main menu's buttons");
    co_await engine::WaitForSeconds{1};
    dailySaid.emplace_back("menu-after", MenuText("DailyCaption"));
    TakeShot("daily-menu-after");
    const std::function<bool()> sent = [] { return stats::StatsSender::Get().IsIdle(); };
    co_await Until(sent, 60, "the usage events to be sent");
    finished = true;
    co_await PressBack();
}

engine::Routine AppPlayer::ExitToMenu() {
    scenes::GameScene& s = Game();
    co_await PressBack();
    const std::function<bool()> menuOpen = [&s] { return s.menuDialog->visible; };
    co_await Until(menuOpen, 5, "the game's menu");
    co_await engine::WaitForSeconds{0.5};
    const engine::Node* exit = world().GetScene("Game")->Find("ExitButton");
    if (!exit) {
        throw std::runtime_error("The game's menu has no ExitButton");
    }
    co_await Tap(*exit);
    const std::function<bool()> backAtMenu = [this] {
        return Scenes().CurrentScene() == shell::SceneName::MainMenu && !Scenes().Blocked() &&
               !world().GetScene("Game");
    };
    // An advert may come on the way: the house card closes by itself.
    co_await Until(backAtMenu, 20, "the main menu again");
}

}  // namespace kolbrisk::test
