#include "HeadlessTwin.h"

#include <chrono>
#include <stdexcept>
#include <string>
#include <thread>

#include "ads/InterstitialAdDisplayer.h"
#include "engine/Node.h"
#include "engine/Scene.h"
#include "game/GameController.h"
#include "game/SceneController.h"
#include "game/TutorialController.h"
#include "rules/Grid.h"
#include "rules/MergeController.h"
#include "rules/MoveController.h"
#include "rules/Tile.h"
#include "scenes/AppScenes.h"
#include "scenes/GameScene.h"
#include "shell/GameEngine.h"
#include "shell/ScenesManager.h"
#include "support/InterfaceTaps.h"

namespace kolbrisk::test {

namespace {

// The Play button's slide-in, after which its place is final.
constexpr double MENU_SETTLE_SECONDS = 2;

// Throws when the scene or the node is missing, so callers can use the reference unchecked. The
// node stays the scene's own.
engine::Node& MenuNode(engine::World& world, const char* name) {
    engine::Scene* menu = world.GetScene("MainMenu");
    engine::Node* node = menu ? menu->Find(name) : nullptr;
    if (!node) {
        throw std::runtime_error(std::string("The main menu has no ") + name);
    }
    return *node;
}

}  // namespace

HeadlessTwin::HeadlessTwin(int width, int height, const std::string& services,
                           std::filesystem::path dataFolder,
                           std::optional<scenes::ReplayInput> watch)
    : _http(std::make_unique<engine::Http>()), _h(std::move(dataFolder)) {
    // The screen size and the network client are set before StartApp, so the app has both from its
    // start. The world gets a bare pointer; the twin keeps ownership.
    _h.platform.SetScreen(width, height);
    _h.world.http = _http.get();
    scenes::AppSettings settings;
    settings.addresses = {services, services, services, services};
    settings.watch = std::move(watch);
    scenes::StartApp(_h.world, settings);
}

// The limit is a number of frames, not a deadline: with frames of 0.25 s, 1 second gives 4 of
// them, due at 0, 0.25, 0.5 and 0.75 s. Slow steps can make the whole take longer.
bool HeadlessTwin::StepInRealTime(const std::function<bool()>& done, double seconds) {
    // The app keeps real-time clocks of its own (the advert SDK's answers, an advert's close, the
    // delay before adverts load): frame by frame in step with the wall clock, the twin lives
    // through them as the page does, instead of racing past them.
    const auto start = std::chrono::steady_clock::now();
    const int frames = static_cast<int>(seconds / _h.frameDuration);
    for (int frame = 0; frame < frames; ++frame) {
        if (done()) {
            return true;
        }
        // Each frame's time is counted from the common start, so delays do not add up; after a
        // slow step the sleep returns at once until the twin has caught up.
        std::this_thread::sleep_until(
            start + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                        std::chrono::duration<double>(frame * _h.frameDuration)));
        _h.Step();
    }
    // The loop checks before each step, so what the last step brought is seen only here.
    return done();
}

void HeadlessTwin::StepUntil(const std::function<bool()>& done, double seconds, const char* what) {
    if (!StepInRealTime(done, seconds)) {
        throw std::runtime_error(std::string("The headless twin never showed ") + what);
    }
}

// False as long as there is no game scene; the null check must stay first, as the other conditions
// read through it.
bool HeadlessTwin::WaitingForMove() {
    const scenes::GameScene* s = scenes::FindGameScene(_h.world);
    return s && s->sceneController->SceneIsReady() && !s->moveController->blocked &&
           !s->moveController->Returning() && s->gameController->WaitingForMove() &&
           !shell::GameEngine::Get().GamePlayBlocked;
}

engine::Vec2 HeadlessTwin::PlayButton() {
    // The menu and its button are looked up anew on each frame, since neither need exist yet.
    // Scene changes must be over too, or the button could be there but not ready for a tap.
    const std::function<bool()> shown = [this] {
        const engine::Scene* menu = _h.world.GetScene("MainMenu");
        const engine::Node* play = menu ? menu->Find("PlayButton") : nullptr;
        return play && play->ActiveInHierarchy() &&
               !shell::GameEngine::Get().scenesManager->Blocked();
    };
    StepUntil(shown, 10, "the main menu");
    // The location answer comes over the network before the menu would ask.
    const double settled = _h.world.time().time + MENU_SETTLE_SECONDS;
    // The settling is measured on the world's clock but limited by a count of frames; the extra
    // second leaves room between the two.
    StepUntil([&] { return _h.world.time().time >= settled; }, MENU_SETTLE_SECONDS + 1,
              "the menu settled");
    // This check comes after the settling, when the location answer has had time to arrive. With
    // the question up, the twin's menu would not match the page's.
    if (MenuNode(_h.world, "AcceptButton").ActiveInHierarchy()) {
        throw std::runtime_error("The headless twin asks the consent question; the page will not");
    }
    return ScreenCentre(MenuNode(_h.world, "PlayButton"));
}

engine::Vec2 HeadlessTwin::MenuPoint(const char* name) {
    return ScreenCentre(MenuNode(_h.world, name));
}

void HeadlessTwin::TapMenu(const char* name, double settle) {
    Tap(_h, MenuNode(_h.world, name));
    const double until = _h.world.time().time + settle;
    StepUntil([&] { return _h.world.time().time >= until; }, settle + 1, name);
}

// Needs the main menu on screen, so PlayButton is called first. The time is the world's, not the
// wall clock's, and starts before the tap so that the tap's own frames count.
double HeadlessTwin::PressPlay() {
    const double pressed = _h.world.time().time;
    Tap(_h, MenuNode(_h.world, "PlayButton"));
    const std::function<bool()> ready = [this] {
        if (!WaitingForMove()) {
            return false;
        }
        const game::TutorialController& tutorial =
            *scenes::FindGameScene(_h.world)->tutorialController;
        // With a tutorial, waiting for a move is not enough: its first turn must show both tiles,
        // because TutorialMove reads their places.
        return !tutorial.tutorialEnabled ||
               (tutorial.Turn() == 1 && tutorial.tutorialTile1->ActiveInHierarchy() &&
                tutorial.tutorialTile2->ActiveInHierarchy());
    };
    // Steps without StepUntil so that the error can name the condition that held the game up. The
    // scene may still be missing here, hence the null checks.
    if (!StepInRealTime(ready, 20)) {
        const scenes::GameScene* s = scenes::FindGameScene(_h.world);
        const auto& ads = ads::InterstitialAdDisplayer::Get();
        throw std::runtime_error(
            std::string("The headless twin never showed the game waiting for a move (scene ") +
            (s && s->sceneController->SceneIsReady() ? "ready" : "not ready") +
            (shell::GameEngine::Get().GamePlayBlocked ? ", play blocked" : "") +
            (ads.Showing ? ", an advert showing" : "") +
            (s && s->moveController->blocked ? ", moves blocked" : "") + ")");
    }
    return _h.world.time().time - pressed;
}

std::pair<engine::Vec2, engine::Vec2> HeadlessTwin::TutorialMove() {
    const game::TutorialController& tutorial = *scenes::FindGameScene(_h.world)->tutorialController;
    if (!tutorial.tutorialEnabled) {
        throw std::runtime_error("The headless twin runs no tutorial");
    }
    const auto screen = [this](const engine::Node& node) {
        const engine::Vec3 p = node.WorldPosition();
        return _h.world.camera().WorldToScreen({p.x, p.y});
    };
    return {screen(*tutorial.tutorialTile1), screen(*tutorial.tutorialTile2)};
}

engine::Vec2 HeadlessTwin::ReplayButton(const char* name) {
    const auto button = [this, name]() -> engine::Node* {
        engine::Scene* replay = _h.world.GetScene("Replay");
        return replay ? replay->Find(name) : nullptr;
    };
    // The condition has just held with no frame stepped since, so the button found again below
    // cannot be null.
    StepUntil([&] { return button() && !shell::GameEngine::Get().scenesManager->Blocked(); }, 10,
              "the replay screen");
    return ScreenCentre(*button());
}

engine::Vec2 HeadlessTwin::Cell(int index) {
    const rules::Grid& grid = *scenes::FindGameScene(_h.world)->grid;
    // Cells are numbered row by row: in a grid 5 wide, index 13 is column 13 % 5 = 3, row 13 / 5 =
    // 2. A cell without a tile throws.
    const rules::Tile* tile = grid.GetTile(
        {static_cast<float>(index % grid.width), static_cast<float>(index / grid.width)});
    if (!tile) {
        throw std::runtime_error("The headless twin has no tile in cell " + std::to_string(index));
    }
    const engine::Vec3 p = tile->node().WorldPosition();
    return _h.world.camera().WorldToScreen({p.x, p.y});
}

std::pair<engine::Vec2, engine::Vec2> HeadlessTwin::Board() {
    const rules::Grid& grid = *scenes::FindGameScene(_h.world)->grid;
    // The cells' backgrounds are used rather than the tiles, so empty cells do not matter.
    const auto centre = [&](int x, int y) {
        const std::string name = "Tile backgrounds " + std::to_string(x) + "x" + std::to_string(y);
        engine::Node* node =
            _h.world.GetScene("Game") ? _h.world.GetScene("Game")->Find(name) : nullptr;
        if (!node) {
            throw std::runtime_error("The headless twin's board has no " + name);
        }
        const engine::Vec3 p = node->WorldPosition();
        return _h.world.camera().WorldToScreen({p.x, p.y});
    };
    // Rows count from 0 and the next tiles' rows follow the grid's: 5 rows and 1 next row make the
    // top row 5.
    const int top = grid.height + grid.nextTilesHeight - 1;
    const engine::Vec2 low = centre(0, 0);
    const engine::Vec2 high = centre(grid.width - 1, top);
    // Half a cell's pitch beyond the outer cells' centres.
    const float half = (high.x - low.x) / static_cast<float>(2 * (grid.width - 1));
    return {{low.x - half, low.y - half}, {high.x + half, high.y + half}};
}

}  // namespace kolbrisk::test
