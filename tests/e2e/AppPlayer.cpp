#include "AppPlayer.h"

#include <cmath>
#include <stdexcept>

#include "ads/AdSdk.h"
#include "ads/HouseInterstitial.h"
#include "ads/InterstitialAdDisplayer.h"
#include "ads/InterstitialBackground.h"
#include "core/GameCore.h"
#include "engine/Button.h"
#include "engine/Node.h"
#include "engine/Platform.h"
#include "engine/Scene.h"
#include "engine/Text.h"
#include "game/BoardCaption.h"
#include "engine/World.h"
#include "engine/sdl/SdlPlatform.h"
#include "engine/sdl/SdlScreenshot.h"
#include "game/GameController.h"
#include "game/MenuDialog.h"
#include "game/RestartDialog.h"
#include "game/SceneController.h"
#include "game/ScreenPositioner.h"
#include "game/TopHeader.h"
#include "game/TutorialController.h"
#include "rules/Grid.h"
#include "solver/CoreBoard.h"
#include "rules/MoveController.h"
#include "rules/Tile.h"
#include "scenes/GameScene.h"
#include "scores/GameOverPanel.h"
#include "scores/GlobalStatsPanel.h"
#include "scores/ScoreSharer.h"
#include "shell/GameEngine.h"
#include "shell/ScenesManager.h"
#include "solver/LiveBoard.h"
#include "solver/SwapsFinder.h"
#include "stats/StatsSender.h"
#include "support/InterfaceTaps.h"

namespace kolbrisk::test {

// Starts the search at a given panel because names repeat: the about panel and the rankings both
// have a CloseButton. Throws where the node is missing, so the run fails with both names instead
// of going on with a null node.
engine::Node& AppPlayer::Within(engine::Node& parent, const char* name) {
    engine::Node* node = parent.FindInTree(name);
    if (!node) {
        throw std::runtime_error(parent.name + " has no " + name);
    }
    return *node;
}

namespace {

shell::ScenesManager& Scenes() {
    return *shell::GameEngine::Get().scenesManager;
}

}  // namespace

// The event source is built on the window before the script starts, since all its taps, drags and
// key presses go through it.
void AppPlayer::Start() {
    _events.emplace(window);
    StartRoutine(Play());
}

// The one place where the script's exceptions end. Steps throw freely and need no error results,
// and Quit stops the app, which would otherwise stay open with nobody playing.
engine::Routine AppPlayer::Play() {
    try {
        co_await Script();
    } catch (const std::exception& e) {
        failure = e.what();
        // Each game draws a fresh seed; with it, a failing game can be replayed.
        if (const scenes::GameScene* s = scenes::FindGameScene(world())) {
            // Added only while a game scene is loaded, as in "Timed out waiting for the next move
            // (game seed 42, 17 moves played)". A failure in the main menu keeps its plain
            // message.
            failure += " (game seed " + std::to_string(s->gameController->Seed()) + ", " +
                       std::to_string(movesPlayed) + " moves played)";
        }
        world().platform().Quit();
    }
}

engine::Routine AppPlayer::Script() {
    if (dailyOnly) {
        co_await DailyScript();
        co_return;
    }
    co_await OpenGameFromMenu();
    co_await PlayTutorial();
    co_await PlayToGameOver();
    co_await VisitRankings();
    co_await ShareScore();
    co_await RestartFromPanel();
    co_await QuitWithBackKey();
}

engine::Routine AppPlayer::OpenGameFromMenu() {
    const std::function<bool()> menuShown = [this] {
        // Asks Find and not MenuNode: while the scene is still loading, a missing button means
        // "not yet", but MenuNode would throw and end the run.
        const engine::Scene* menu = world().GetScene("MainMenu");
        const engine::Node* play = menu ? menu->Find("PlayButton") : nullptr;
        return play && play->ActiveInHierarchy() && !Scenes().Blocked();
    };
    co_await Until(menuShown, 10, "the main menu");
    co_await AnswerConsent();
    co_await engine::WaitForSeconds{1.5};  // the play button's appearance
    TakeShot("menu");
    co_await VisitMenuDialogs();
    co_await Tap(MenuNode("PlayButton"));
}

// The location service puts this player where adverts need consent: the menu asks once.
engine::Routine AppPlayer::AnswerConsent() {
    const std::function<bool()> asked = [this] {
        return MenuNode("AcceptButton").ActiveInHierarchy();
    };
    co_await Until(asked, 10, "the advert-consent question");
    co_await engine::WaitForSeconds{1};  // its slide-in
    TakeShot("consent");
    co_await Tap(MenuNode("AcceptButton"));
    // The button going away is not enough. WaitingForMove also needs GamePlayBlocked to be clear,
    // so the step lasts until the question has released it.
    const std::function<bool()> answered = [this] {
        return !MenuNode("AcceptButton").ActiveInHierarchy() &&
               !shell::GameEngine::Get().GamePlayBlocked;
    };
    co_await Until(answered, 5, "the consent question to close");
}

engine::Routine AppPlayer::PlayTutorial() {
    const std::function<bool()> tutorialShown = [this] {
        const scenes::GameScene* s = scenes::FindGameScene(world());
        return s && s->sceneController->SceneIsReady() && s->tutorialController->tutorialEnabled;
    };
    co_await Until(tutorialShown, 15, "the tutorial");
    game::TutorialController& tutorial = *Game().tutorialController;
    for (int turn = 1; turn <= 3; ++turn) {
        const std::function<bool()> moveShown = [this, &tutorial, turn] {
            return tutorial.Turn() == turn && WaitingForMove() &&
                   tutorial.tutorialTile1->ActiveInHierarchy() &&
                   tutorial.tutorialTile2->ActiveInHierarchy();
        };
        co_await Until(moveShown, 20, "the tutorial's next move");
        if (turn == 1) {
            co_await engine::WaitForSeconds{2.5};  // the header's slide-in
            TakeShot("tutorial");
        }
        // The highlights mark the tile to drag and the one to drop it on.
        co_await Drag(ScreenOf(*tutorial.tutorialTile1), ScreenOf(*tutorial.tutorialTile2));
    }
    const std::function<bool()> closing = [&tutorial] {
        return tutorial.Turn() == 4 && tutorial.playButton->node().ActiveInHierarchy();
    };
    co_await Until(closing, 20, "the tutorial's play button");
    co_await engine::WaitForSeconds{0.5};
    // The tutorial's panel explains the row and the barrier; a board caption would lie under it.
    if (Game().boardCaption->Showing()) {
        throw std::runtime_error("A board caption shows under the tutorial's closing text: " +
                                 Game().boardCaption->text->text);
    }
    co_await Tap(tutorial.playButton->node());
    const std::function<bool()> realGame = [this, &tutorial] {
        return !tutorial.tutorialEnabled && WaitingForMove();
    };
    co_await Until(realGame, 10, "the first real game");
}

engine::Routine AppPlayer::PlayToGameOver() {
    game::GameController& game = *Game().gameController;
    while (!game.IsGameOver()) {
        const std::function<bool()> ready = [this, &game] {
            return WaitingForMove() || game.IsGameOver();
        };
        co_await Until(ready, 30, "the next move");
        if (game.IsGameOver()) {
            break;
        }
        if (movesPlayed == SCORING_MOVES) {
            co_await engine::WaitForSeconds{1};  // the new next tiles' appearance
            TakeShot("game");
        }
        if (movesPlayed == MAX_MOVES) {
            throw std::runtime_error("No game over after " + std::to_string(MAX_MOVES) + " moves");
        }
        if (movesPlayed < SCORING_MOVES) {
            co_await PlayHintedMove();
            co_await ShotOfCaption();
            continue;
        }
        const bool showcase = movesPlayed == SCORING_MOVES;
        if (showcase) {
            co_await EarnHintsWithAVideo();
        }
        const auto [tile1, tile2] = ChooseMove();
        if (!showcase) {
            co_await PlayMove(tile1, tile2);
            continue;
        }
        const int turn = game.Turn();
        co_await DragWithShot(*tile1, *tile2);
        const std::function<bool()> played = [&game, turn] {
            return game.Turn() > turn || game.IsGameOver();
        };
        co_await Until(played, 30, "the dragged move to be played");
        ++movesPlayed;
        if (!game.IsGameOver()) {
            co_await ResizeMidGame();
        }
    }
    scores::GameOverPanel& panel = *Game().gameOverPanel;
    // The rank buttons become pressable once the score service has answered.
    const std::function<bool()> answered = [&panel] {
        return panel.IsVisible() && panel.globalRankingsButton->interactable &&
               panel.playButton->node().ActiveInHierarchy();
    };
    co_await Until(answered, 60, "the game-over panel with the score service's answer");
    // The three shares count up one after the other; the last is shown when they are done.
    const std::function<bool()> counted = [&panel] {
        return !panel.higherPercentageValue28d->text.empty();
    };
    co_await Until(counted, 15, "the count-up of the shares");
    co_await engine::WaitForSeconds{1};
    shownShares = {panel.higherPercentageValue24h->text, panel.higherPercentageValue7d->text,
                   panel.higherPercentageValue28d->text};
    TakeShot("game-over");
}

engine::Routine AppPlayer::PlayMove(rules::Tile* tile1, rules::Tile* tile2) {
    game::GameController& game = *Game().gameController;
    const int turn = game.Turn();
    const core::TurnData chosen{static_cast<uint8_t>(tile1->X() + tile1->Y() * Game().grid->width),
                                static_cast<uint8_t>(tile2->X() + tile2->Y() * Game().grid->width)};
    co_await Drag(ScreenOf(tile1->node()), ScreenOf(tile2->node()));
    const std::function<bool()> played = [&game, turn] {
        return game.Turn() > turn || game.IsGameOver();
    };
    co_await Until(played, 30, "the dragged move to be played");
    const core::TurnData& made = game.Core().Turns().back();
    if (made.Tile1Idx != chosen.Tile1Idx || made.Tile2Idx != chosen.Tile2Idx) {
        throw std::runtime_error("The drag from cell " + std::to_string(chosen.Tile1Idx) +
                                 " to " + std::to_string(chosen.Tile2Idx) + " played " +
                                 std::to_string(made.Tile1Idx) + " to " +
                                 std::to_string(made.Tile2Idx));
    }
    ++movesPlayed;
}

// The close buttons are looked up while their dialogs are still closed, so the lookup has to work
// on nodes that are not yet active.
engine::Routine AppPlayer::VisitMenuDialogs() {
    engine::Node& settings = MenuNode("SettingsDialog");
    co_await OpenAndClose(MenuNode("SettingsButton"), settings, Within(settings, "DoneButton"),
                          "settings");
    engine::Node& about = MenuNode("AboutPanel");
    co_await OpenAndClose(MenuNode("AboutButton"), about, Within(about, "CloseButton"), "about");
}

// Opening is judged by the close button, the next thing to be tapped, and closing by the dialog
// itself. The stage names both the screenshot and a timeout: "about" gives about.png or "Timed out
// waiting for about".
engine::Routine AppPlayer::OpenAndClose(const engine::Node& open, const engine::Node& shown,
                                        const engine::Node& close, const char* stage) {
    co_await Tap(open);
    const std::function<bool()> isShown = [&close] { return close.ActiveInHierarchy(); };
    co_await Until(isShown, 5, stage);
    co_await engine::WaitForSeconds{1};  // its slide-in
    TakeShot(stage);
    co_await Tap(close);
    const std::function<bool()> gone = [&shown] { return !shown.ActiveInHierarchy(); };
    co_await Until(gone, 5, stage);
    co_await engine::WaitForSeconds{0.5};
}

// Opens the rankings and closes them once an advert is ready, so that the close shows it.
engine::Routine AppPlayer::VisitRankings() {
    scenes::GameScene& s = Game();
    co_await Tap(s.gameOverPanel->globalRankingsButton->node());
    scores::GlobalStatsPanel& panel = *s.globalStatsPanel;
    const std::function<bool()> open = [&panel] { return panel.node().ActiveInHierarchy(); };
    co_await Until(open, 5, "the global rankings");
    co_await engine::WaitForSeconds{1.2};  // its slide-in
    TakeShot("rankings");
    ads::InterstitialAdDisplayer& displayer = ads::InterstitialAdDisplayer::Get();
    const std::function<bool()> advertReady = [&displayer] {
        ads::AdSdk::Get().WaitUntilIdle();
        return displayer.ShouldBeShown();
    };
    co_await Until(advertReady, 30, "an advert to be ready");
    co_await Tap(Within(panel.node(), "CloseButton"));
    ads::HouseInterstitial& card = *ads::AdSdk::Get().houseInterstitial;
    const std::function<bool()> advert = [&card] { return card.IsShowing(); };
    co_await Until(advert, 10, "the advert on closing the rankings");
    co_await engine::WaitForSeconds{0.5};
    TakeShot("advert");
    // The card covers the screen and closes on a tap anywhere.
    const engine::Platform& screen = world().platform();
    co_await TapAt({screen.ScreenWidth() / 2.0f, screen.ScreenHeight() / 2.0f});
    // Until the backdrop behind the advert has faded out, it takes the taps.
    const std::function<bool()> closed = [&displayer, &panel] {
        ads::AdSdk::Get().WaitUntilIdle();
        return !displayer.Showing && !panel.node().ActiveInHierarchy() &&
               !displayer.InterstitialBackground->node().ActiveInHierarchy();
    };
    co_await Until(closed, 10, "the advert and the rankings to close");
}

// Sharing on the desktop copies the score's text and link and says so on the screen.
engine::Routine AppPlayer::ShareScore() {
    scenes::GameScene& s = Game();
    co_await Tap(s.gameOverPanel->shareButton->node());
    const std::function<bool()> shared = [this] { return platform->Notice().has_value(); };
    co_await Until(shared, 10, "the share notice");
    co_await engine::WaitForSeconds{0.3};
    TakeShot("shared");
}

engine::Routine AppPlayer::RestartFromPanel() {
    scenes::GameScene& s = Game();
    co_await Tap(s.gameOverPanel->playButton->node());
    const std::function<bool()> newGame = [this, &s] {
        // The finished game is still in the same scene, so turn 1 is what tells the new game from
        // the old one, and WaitingForMove that its board is ready.
        return !s.gameOverPanel->IsVisible() && s.gameController->Turn() == 1 && WaitingForMove();
    };
    co_await Until(newGame, 15, "a new game from the game-over panel");
    co_await engine::WaitForSeconds{2.5};  // the board's way back and the header's slide-in
    TakeShot("new-game");
}

engine::Routine AppPlayer::QuitWithBackKey() {
    scenes::GameScene& s = Game();
    // In the game the back key opens the menu, whose exit leads to the main menu.
    co_await PressBack();
    const std::function<bool()> menuOpen = [&s] { return s.menuDialog->visible; };
    co_await Until(menuOpen, 5, "the game's menu");
    co_await engine::WaitForSeconds{0.5};
    TakeShot("game-menu");
    // The restart question, closed with the back key: the question goes and the menu it came
    // from stays closed; the next press opens the menu again.
    engine::Node& restart = s.restartDialog->node();
    co_await Tap(s.menuDialog->restartButton->node());
    const std::function<bool()> asked = [&s] {
        return s.restartDialog->visible && !s.menuDialog->visible;
    };
    co_await Until(asked, 5, "the restart question");
    co_await engine::WaitForSeconds{1};  // its slide-in, and past the back key's debounce
    TakeShot("restart-dialog");
    co_await PressBack();
    const std::function<bool()> gone = [&restart] { return !restart.ActiveInHierarchy(); };
    co_await Until(gone, 5, "the restart question to close on the back key");
    co_await engine::WaitForSeconds{0.6};
    backClosedTheDialog = !s.menuDialog->visible && !s.restartDialog->visible &&
                          !shell::GameEngine::Get().GamePlayBlocked;
    co_await ExitToMenu();
    co_await engine::WaitForSeconds{1};  // past the back key's debounce
    // Quitting with events still queued would lose them; a player's app would send them later.
    const std::function<bool()> sent = [] { return stats::StatsSender::Get().IsIdle(); };
    co_await Until(sent, 60, "the usage events to be sent");
    finished = true;
    co_await PressBack();
}

// Polls once a frame against the world's clock. The condition is tested before the time: with a
// wait of 5 seconds begun at 12.0, a condition first true on a frame at 17.2 still passes, while a
// false one there throws. One that already holds returns without using a frame. It is kept by
// reference, so the caller's function must live until the wait ends.
engine::Routine AppPlayer::Until(const std::function<bool()>& done, double seconds,
                                 const char* what) {
    const double limit = world().time().time + seconds;
    while (!done()) {
        if (world().time().time > limit) {
            throw std::runtime_error(std::string("Timed out waiting for ") + what);
        }
        co_await engine::NextFrame{};
    }
}

engine::Routine AppPlayer::Tap(const engine::Node& node) {
    co_await TapAt(ScreenCentre(node));
}

// Press and release fall in different frames, as with a real finger, and the last frame lets the
// release be handled before the script looks at its effect.
engine::Routine AppPlayer::TapAt(engine::Vec2 point) {
    _events->Press(point);
    co_await engine::NextFrame{};
    _events->Release(point);
    co_await engine::NextFrame{};
}

// A fast finger: its first movement is in the queue with the press, no frame between them, and
// already over the target, so a game that took the tile under that movement would drag the
// target onto itself and play nothing.
engine::Routine AppPlayer::Drag(engine::Vec2 from, engine::Vec2 to) {
    _events->Press(from);
    _events->Move(to);
    co_await engine::NextFrame{};
    for (int i = 1; i <= DRAG_STEPS; ++i) {
        _events->Move(to);
        co_await engine::NextFrame{};
    }
    _events->Release(to);
    co_await engine::NextFrame{};
}

engine::Routine AppPlayer::PressBack() {
    _events->BackDown();
    co_await engine::NextFrame{};
    _events->BackUp();
    co_await engine::NextFrame{};
}

// Only notes the name; the picture is of the next frame drawn. There is room for one name, so a
// second call before that frame would replace the first, and the script must let a frame pass
// between two shots.
void AppPlayer::TakeShot(const char* stage) {
    _pendingShot = stage;
}

void AppPlayer::FrameDrawn(SDL_Renderer* renderer) {
    if (!_pendingShot) {
        return;
    }
    const std::filesystem::path path = shotFolder / (*_pendingShot + ".png");
    if (!engine::SdlScreenshot::Read(renderer).WritePng(path.string())) {
        failure = "Cannot write the screenshot " + path.string();
        world().platform().Quit();
    }
    shots.push_back({*_pendingShot, path});
    // Without this, every later frame would write the same shot again.
    _pendingShot.reset();
}

// For steps that cannot go on without the scene. Conditions polled while it may still be loading
// use FindGameScene, where null just means "not yet".
scenes::GameScene& AppPlayer::Game() const {
    scenes::GameScene* s = scenes::FindGameScene(world());
    if (!s) {
        throw std::runtime_error("The game scene is not loaded");
    }
    return *s;
}

engine::Node& AppPlayer::MenuNode(const char* name) const {
    const engine::Scene* menu = world().GetScene("MainMenu");
    engine::Node* node = menu ? menu->Find(name) : nullptr;
    if (!node) {
        throw std::runtime_error(std::string("The main menu has no ") + name);
    }
    return *node;
}

// A drag made while the board is blocked, a tile is on its way back or the game is busy could be
// lost, and the wait for its turn would then time out. False while no game scene is loaded, so it
// can be polled during loading.
bool AppPlayer::WaitingForMove() const {
    const scenes::GameScene* s = scenes::FindGameScene(world());
    return s && !s->moveController->blocked && !s->moveController->Returning() &&
           s->gameController->WaitingForMove() &&
           !shell::GameEngine::Get().GamePlayBlocked;
}

// For things on the board, which are placed in world coordinates and reach the screen through the
// camera. Tap uses ScreenCentre for the buttons.
engine::Vec2 AppPlayer::ScreenOf(const engine::Node& node) const {
    const engine::Vec3 p = node.WorldPosition();
    return world().camera().WorldToScreen({p.x, p.y});
}

// Takes the swap with the lowest total score, then the greatest MaxHeight, then the first found.
// Of totals 30, 10, 10 and 10 with heights 4, 5, 7 and 7, the third is chosen. Low scores and tall
// boards lead towards the game over that PlayToGameOver waits for.
std::pair<rules::Tile*, rules::Tile*> AppPlayer::ChooseMove() const {
    scenes::GameScene& s = Game();
    const solver::SolverBoard board = solver::ReadBoard(*s.grid);
    const solver::TurnState state = solver::ReadTurnState(s.gameController->Core());
    const solver::SwapResult* chosen = nullptr;
    for (const solver::SwapResult& r : s.swapsFinder->Find(board, state)) {
        if (!chosen) {
            chosen = &r;
            continue;
        }
        const int score = r.Score1 + r.Score2;
        const int chosenScore = chosen->Score1 + chosen->Score2;
        const bool better =
            score < chosenScore || (score == chosenScore && r.MaxHeight > chosen->MaxHeight);
        if (better) {
            chosen = &r;
        }
    }
    if (!chosen) {
        throw std::runtime_error("No swap left on the board:\n" +
                                 s.grid->GetTileArray().DumpAsString());
    }
    // The solver works on its own reading of the board, so its tiles are matched back to the live
    // ones, whose nodes can be dragged.
    return {solver::LiveTile(*s.grid, chosen->Tile1), solver::LiveTile(*s.grid, chosen->Tile2)};
}

}  // namespace kolbrisk::test
