// The replay screen in canvas units of the 1080 × 1920 reference screen: the header over the
// board, the scrubber and the control row under it; the board itself is the game screen's.
#include "scenes/ReplayScene.h"

#include <functional>
#include <utility>

#include "engine/Button.h"
#include "engine/Node.h"
#include "engine/RectTransform.h"
#include "engine/Scene.h"
#include "engine/Service.h"
#include "engine/Slider.h"
#include "engine/Storage.h"
#include "engine/Text.h"
#include "engine/World.h"
#include "game/BoardCaption.h"
#include "game/ComboIndicator.h"
#include "game/EventCaptions.h"
#include "game/LostTileMarker.h"
#include "game/ReplayController.h"
#include "game/ReplayLayout.h"
#include "rules/AnimationSpeed.h"
#include "rules/Grid.h"
#include "scenes/GameScene.h"
#include "scenes/GameScreen.h"
#include "scenes/InterfaceBuilder.h"
#include "scenes/Replay.h"
#include "scenes/ScreenLook.h"
#include "shell/GameEngine.h"

namespace kolbrisk::scenes {

namespace {

constexpr const char* ROOT = "Replay";
// A finger's size on the smallest phone (48 CSS pixels at a third of a pixel per unit): the
// control row's height and the scrubber's touch height.
constexpr float BAR_HEIGHT = 160;  // its buttons are inset 6 units on every side
constexpr float SCRUBBER_TOUCH_HEIGHT = 150;

// Writes the game as a file the replay tool reads into the data folder, and says where.
void ExportGame(game::ReplayController& replay) {
    // The name depends on the seed alone: seed 42 gives replay-42.json, and a second export of
    // that seed uses the same name.
    const std::string name = "replay-" + std::to_string(replay.Seed()) + ".json";
    engine::Storage& storage = replay.world().storage();
    const bool written = storage.Write(name, ReplayInputText({replay.Seed(), replay.Moves()}));
    // The caption only reports the outcome; without one the file is still written.
    if (replay.boardCaption) {
        replay.boardCaption->Show(written ? "Saved as\n" + storage.PathOf(name).string()
                                          : "The game could not be saved.");
    }
}

// The layout places the header and the controls; they are built where an upright screen has
// them.
engine::RectTransform& BuildHeader(engine::Node& canvas, game::ReplayController& replay) {
    using namespace look;
    using ui::Stretch;
    engine::RectTransform& rect =
        ui::Rect(canvas, "ReplayHeader", {{0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {0, -30}, {1000, 180}});
    engine::Node& header = rect.node();
    // 36 units and more: 12 CSS pixels on the smallest phone.
    ui::Label(header, "Title", Stretch({0, 0.55f}, {0.35f, 1}), "REPLAY", 36, TEXT_DIM)
        .align = engine::TextAlign::Left;
    // Narrow enough for "MOVE 999 / 999" to stay clear of a six-digit score.
    replay.moveText = &ui::Label(header, "MoveValue", Stretch({0, 0.05f}, {0.31f, 0.6f}), "", 36,
                                 TEXT, true);
    replay.moveText->align = engine::TextAlign::Left;
    replay.scoreText =
        &ui::Label(header, "ScoreValue", Stretch({0.32f, 0}, {0.72f, 1}), "0", 88, TEXT, true);
    game::ReplayController* r = &replay;
    ui::Button(header, "ExportButton", Stretch({0.74f, 0.1f}, {1, 0.95f}), "EXPORT",
               {BUTTON, TEXT, 36})
        .onClick = [r] { ExportGame(*r); };
    return rect;
}

// One button of the control row, `left` to `right` its share of the row's width.
engine::Button& ControlButton(engine::Node& row, const char* name, float left, float right,
                              const char* caption, engine::Color color, engine::Color text) {
    return ui::Button(row, name, ui::Stretch({left, 0}, {right, 1}, 6), caption,
                      {color, text, 40});
}

// Works only on a button whose node has a child named "Text" with a Text component. Neither lookup
// is checked, so renaming that child in the button builder has to be followed here.
engine::Text& CaptionOf(engine::Button& button) {
    return *button.node().FindChild("Text")->GetComponent<engine::Text>();
}

// The scrubber: a finger's height takes touches; the track and the handle are drawn inside it.
engine::Slider& BuildScrubber(engine::Node& panel, std::function<void(float)> onValueChanged) {
    using namespace look;
    constexpr float TRACK = 20;
    constexpr float HANDLE = 72;
    engine::Image& area =
        ui::Panel(panel, "Scrubber",
                  {{0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {0, 0}, {960, SCRUBBER_TOUCH_HEIGHT}},
                  {0, 0, 0, 0});
    engine::Node& node = area.node();
    engine::Image& track =
        ui::Panel(node, "Track", {{0, 0.5f}, {1, 0.5f}, {0.5f, 0.5f}, {0, 0}, {0, TRACK}}, BUTTON,
                  TRACK / 2, false);
    engine::Image& fill = ui::Panel(track.node(), "Fill", ui::Stretch({0, 0}, {0, 1}), ACCENT,
                                    TRACK / 2, false);
    engine::Image& handle =
        ui::Panel(node, "Handle", {{0, 0.5f}, {0, 0.5f}, {0.5f, 0.5f}, {0, 0}, {HANDLE, HANDLE}},
                  TEXT, HANDLE / 2, false);
    auto& slider = node.AddComponent<engine::Slider>();
    slider.fillRect = fill.node().GetComponent<engine::RectTransform>();
    slider.handleRect = handle.node().GetComponent<engine::RectTransform>();
    slider.onValueChanged = std::move(onValueChanged);
    return slider;
}

engine::RectTransform& BuildControls(engine::Node& canvas, game::ReplayController& replay) {
    using namespace look;
    engine::RectTransform& rect =
        ui::Rect(canvas, "ReplayControls",
                 {{0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {0, 40},
                  {1000, BAR_HEIGHT + SCRUBBER_TOUCH_HEIGHT + 10}});
    engine::Node& panel = rect.node();
    game::ReplayController* r = &replay;
    replay.scrubber = &BuildScrubber(panel, [r](float value) {
        r->ShowMove(static_cast<int>(value + 0.5f));
    });
    engine::Node& row =
        ui::Rect(panel, "Buttons", {{0, 0}, {1, 0}, {0.5f, 0}, {0, 0}, {0, BAR_HEIGHT}}).node();
    ControlButton(row, "BackButton", 0, 0.2f, "BACK", BUTTON, TEXT).onClick = [r] {
        if (r->onBack) {
            r->onBack();
        }
    };
    ControlButton(row, "StepBackButton", 0.2f, 0.38f, "<", BUTTON, TEXT).onClick = [r] {
        r->StepBack();
    };
    engine::Button& play = ControlButton(row, "PlayButton", 0.38f, 0.62f, "PLAY", ACCENT,
                                         TEXT_ON_ACCENT);
    play.onClick = [r] { r->TogglePlay(); };
    replay.playText = &CaptionOf(play);
    ControlButton(row, "StepForwardButton", 0.62f, 0.8f, ">", BUTTON, TEXT).onClick = [r] {
        r->Pause();
        r->StepForward();
    };
    engine::Button& speed = ControlButton(row, "SpeedButton", 0.8f, 1, "1x", BUTTON, TEXT);
    speed.onClick = [r] { r->CycleSpeed(); };
    replay.speedText = &CaptionOf(speed);
    return rect;
}

}  // namespace

void BuildReplayScene(engine::Scene& scene, const GameSettings& settings) {
    engine::Node& root = scene.CreateRoot(ROOT);
    // The banner's timing follows the animation speed, as on the game screen.
    root.CreateChild("AnimationSpeed").AddComponent<rules::AnimationSpeed>();
    rules::Grid& grid = BuildBoard(root, settings);
    game::ComboIndicator& combo = BuildComboIndicator(root);
    game::BoardCaption& caption = BuildBoardCaption(grid);
    auto& captions = root.CreateChild("EventCaptions").AddComponent<game::EventCaptions>();
    captions.caption = &caption;
    // As in play, a line waits until the combo banners of the move have gone, so the two never
    // stand over each other.
    caption.boardAtRest = [&combo] { return !combo.visible; };

    auto& replay =
        root.CreateChild("ReplayController").AddComponent<game::ReplayController>(CoreRulesOf(settings));
    replay.grid = &grid;
    replay.comboIndicator = &combo;
    replay.eventCaptions = &captions;
    replay.boardCaption = &caption;
    BuildLostTileMarker(root, grid).gameOver = [r = &replay] { return r->gameOver; };

    engine::Node& canvasNode = root.CreateChild("Canvas");
    auto& canvas = canvasNode.AddComponent<engine::Canvas>();
    canvas.referenceResolution = {1080, 1920};
    auto& layout = root.CreateChild("ReplayLayout").AddComponent<game::ReplayLayout>();
    layout.grid = &grid;
    layout.canvas = &canvas;
    layout.header = &BuildHeader(canvasNode, replay);
    layout.controls = &BuildControls(canvasNode, replay);
    layout.overBoard = &combo.node();

    if (auto* gameEngine = engine::FindService<shell::GameEngine>("GameEngine")) {
        replay.onBack = [gameEngine] { gameEngine->OpenMainMenu(); };
    }
}

// Gives null when the root, its controller node or the component is not there, so a caller can
// also use it to ask whether the replay screen is loaded.
game::ReplayController* FindReplayController(engine::World& world) {
    engine::Node* root = world.Find(ROOT);
    engine::Node* node = root ? root->FindChild("ReplayController") : nullptr;
    return node ? node->GetComponent<game::ReplayController>() : nullptr;
}

}  // namespace kolbrisk::scenes
