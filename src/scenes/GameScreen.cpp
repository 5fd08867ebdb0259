// The game screen's scene data. Canvas units are those of a 1080 × 1920 reference screen; world
// parts of the tutorial live in the board's space, one unit per cell.
#include "scenes/GameScreen.h"

#include "engine/Button.h"
#include "engine/Node.h"
#include "engine/RectTransform.h"
#include "engine/Sprite.h"
#include "engine/Text.h"
#include "game/AdvanceBackground.h"
#include "game/AdvanceController.h"
#include "game/Barrier.h"
#include "game/BarrierPoints.h"
#include "game/BoardCaption.h"
#include "game/EventCaptions.h"
#include "game/GameController.h"
#include "game/LostTileMarker.h"
#include "game/SceneLayer.h"
#include "game/ScoreController.h"
#include "game/ScreenPositioner.h"
#include "game/TopHeader.h"
#include "game/TutorialController.h"
#include "game/TutorialFinger.h"
#include "game/WaitIndicator.h"
#include "rules/Grid.h"
#include "rules/MergeController.h"
#include "rules/MoveController.h"
#include "scenes/GameDialogs.h"
#include "scenes/GameOverScreen.h"
#include "scenes/GlobalStatsScreen.h"
#include "scenes/InterfaceBuilder.h"
#include "scenes/ScreenLook.h"
#include "scores/GameOverPanel.h"
#include "scores/ScoreSharer.h"
#include "stats/StatsSender.h"

namespace kolbrisk::scenes {

using engine::Vec2;
using ui::Place;
using ui::Stretch;

namespace {

// The header: as wide as the board (the layout sets its edges), a fixed height. Its buttons and
// its smallest text are sized for a finger and an eye on the smallest phone (360 x 640 CSS
// pixels, a third of a pixel per canvas unit): 48 pixels a side, 12 pixels high.
constexpr float HEADER_HEIGHT = 150;
constexpr float MENU_BUTTON_SIZE = 150;
constexpr float HEADER_CAPTION_SIZE = 38;

engine::RectTransform& BuildHeader(engine::Node& canvas, GameScene& s, engine::Text*& scoreText,
                                   engine::Text*& bestScoreText, engine::Button*& menuButton) {
    using namespace look;
    engine::RectTransform& header =
        ui::Rect(canvas, "TopHeader", {{0, 0}, {0, 0}, {0.5f, 0}, {0, 0}, {1000, HEADER_HEIGHT}});
    engine::Node& n = header.node();
    engine::Text& bestCaption = ui::Label(n, "BestCaption", Stretch({0, 0.55f}, {0.3f, 1}), "BEST",
                                          HEADER_CAPTION_SIZE, TEXT_DIM);
    bestCaption.align = engine::TextAlign::Left;
    bestScoreText =
        &ui::Label(n, "BestValue", Stretch({0, 0.05f}, {0.3f, 0.6f}), "0", 48, TEXT, true);
    bestScoreText->align = engine::TextAlign::Left;
    scoreText = &ui::Label(n, "ScoreValue", Stretch({0.25f, 0}, {0.75f, 1}), "0", 92, TEXT, true);
    menuButton =
        &ui::Button(n, "MenuButton",
                    {{1, 0.5f}, {1, 0.5f}, {1, 0.5f}, {0, 0}, {MENU_BUTTON_SIZE, MENU_BUTTON_SIZE}},
                    "", {BUTTON, TEXT});
    // Three bars: the menu's usual sign, drawn rather than taken from a font.
    for (int i = 0; i < 3; ++i) {
        ui::Panel(menuButton->node(), "Bar" + std::to_string(i + 1),
                  {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 26.0f - 26.0f * i}, {72, 11}},
                  TEXT, 5.5f, false);
    }
    // Over the score, clear of its digits: which game this is when it is not the normal one.
    engine::Text& mode = ui::Label(n, "ModeLabel", Stretch({0.25f, 0.8f}, {0.75f, 1.02f}), "",
                                   CAPTION_SIZE, ACCENT, true);
    mode.node().SetActive(false);
    s.topHeader = &n.AddComponent<game::TopHeader>();
    s.topHeader->modeText = &mode;
    s.topHeader->bestCaption = &bestCaption;
    return header;
}

engine::RectTransform& BuildTutorialPanel(engine::Node& canvas, engine::Text*& text,
                                          engine::Button*& playButton) {
    using namespace look;
    // The layout sets the panel's edges over the board's upper rows; its text is 10 units in
    // from the bottom edge until the play button needs the room.
    engine::Image& panel =
        ui::Panel(canvas, "TutorialPanel", {{0, 0}, {0, 0}, {0.5f, 0.5f}, {0, 0}, {1000, 500}},
                  PANEL_OVER_BOARD, CARD_RADIUS, false);
    text = &ui::Label(panel.node(), "Text", {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}}, "", 38,
                      TEXT);
    auto& textRect = *text->node().GetComponent<engine::RectTransform>();
    // With the anchors on the panel's corners, the offsets are margins: positive at the lower left
    // and negative at the upper right both move the text inwards, by 24 units at the sides and 10
    // at the top.
    textRect.SetOffsetMin({24, game::TutorialController::TEXT_BOTTOM});
    textRect.SetOffsetMax({-24, -10});
    // Anchored to the middle of the bottom edge, the button takes up the band from 20 to 130 units
    // above it, whatever size the layout gives the panel.
    playButton = &ui::Button(panel.node(), "PlayButton",
                             {{0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {0, 20}, {380, 110}}, "PLAY",
                             {ACCENT, TEXT_ON_ACCENT, 48});
    return *panel.node().GetComponent<engine::RectTransform>();
}

// Where the finger's tip rests on the tile it points at, in cells from the tile's centre.
constexpr engine::Vec2 FINGER_TIP{0.32f, -0.32f};

// The highlights frame a tile from behind; the finger is drawn over everything on the board,
// its tip on the tile's lower right corner so that the number it points at stays in sight.
void BuildTutorialWorld(GameScene& s, engine::Node*& tile1, engine::Node*& tile2) {
    engine::Node& board = s.grid->node();
    for (engine::Node** marker : {&tile1, &tile2}) {
        engine::Node& node =
            board.CreateChild(marker == &tile1 ? "TutorialTile1" : "TutorialTile2");
        auto& sprite = node.AddComponent<engine::Sprite>();
        sprite.size = {1.08f, 1.08f};
        sprite.color = look::HIGHLIGHT;
        sprite.cornerRadius = 0.16f;
        sprite.sortingOrder = -1;
        *marker = &node;
    }
    engine::Node& finger = board.CreateChild("TutorialFinger");
    finger.localPosition = {0, 0, -4};
    engine::Node& shadow = finger.CreateChild("Shadow");
    shadow.localPosition = {FINGER_TIP.x + 0.05f, FINGER_TIP.y - 0.07f, 0.01f};
    auto& shadowSprite = shadow.AddComponent<engine::Sprite>();
    shadowSprite.size = {0.38f, 0.38f};
    shadowSprite.cornerRadius = 0.5f;
    shadowSprite.color = {0, 0, 0, 0.35f};
    shadowSprite.sortingOrder = 9;
    engine::Node& tip = finger.CreateChild("Finger");
    tip.localPosition = {FINGER_TIP.x, FINGER_TIP.y, 0};
    auto& fingerSprite = tip.AddComponent<engine::Sprite>();
    fingerSprite.size = {0.34f, 0.34f};
    fingerSprite.cornerRadius = 0.5f;
    fingerSprite.color = {1, 1, 1, 0.92f};
    fingerSprite.sortingOrder = 10;
    s.tutorialFinger = &finger.AddComponent<game::TutorialFinger>();
}

// Makes the world parts that need no canvas. The spinner hangs on the scene's root, while the
// advance backdrop is a child of the board and so shares its position and scale; the grid must
// therefore be set in s beforehand.
void BuildWorldParts(engine::Node& root, GameScene& s) {
    engine::Node& spinner = root.CreateChild("WaitIndicator");
    spinner.localPosition = {0, 0, -8};
    auto& sprite = spinner.AddComponent<engine::Sprite>();
    sprite.size = {0.8f, 0.8f};
    sprite.cornerRadius = 0.3f;
    sprite.color = look::ACCENT;
    sprite.sortingOrder = 20;
    s.waitIndicator = &spinner.AddComponent<game::WaitIndicator>();
    spinner.SetActive(false);  // shown only while the screen waits for an advert

    // Behind the advancing tile, in front of the others: the tile's moment stands out.
    engine::Node& advance = s.grid->node().CreateChild("AdvanceBackground");
    auto& backdrop = advance.CreateChild("Background1").AddComponent<engine::Sprite>();
    // Centred on a cell, the backdrop reaches 0.7 units into the neighbours on each side. Its
    // order of 0 puts it above the tutorial highlights and the lost tile's frame, which use -1.
    backdrop.size = {2.4f, 2.4f};
    backdrop.cornerRadius = 0.22f;
    backdrop.color = look::ADVANCE_BACKDROP;
    backdrop.sortingOrder = 0;
    s.advanceBackground = &advance.AddComponent<game::AdvanceBackground>();
}

}  // namespace

// Drawn like the hint's frames, behind the tile.
game::LostTileMarker& BuildLostTileMarker(engine::Node& root, rules::Grid& grid) {
    // The frame is a child of the board, so its position is in cells. At 1.14 it shows 0.07 beyond
    // the cell on each side, a wider rim than the tutorial highlights have.
    engine::Node& frame = grid.node().CreateChild("LostTileFrame");
    auto& sprite = frame.AddComponent<engine::Sprite>();
    sprite.size = {1.14f, 1.14f};
    sprite.color = look::LOST_TILE;
    sprite.cornerRadius = 0.16f;
    sprite.sortingOrder = -1;
    // The component lives on its own node under the root, not on the frame, so deactivating the
    // frame does not deactivate the marker with it.
    auto& marker = root.CreateChild("LostTileMarker").AddComponent<game::LostTileMarker>();
    marker.grid = &grid;
    marker.frame = &frame;
    return marker;
}

// Over the board's two top rows, which a game seldom fills, in front of every tile: it moves
// and scales with the board in every layout and never covers the tiles waiting above.
game::BoardCaption& BuildBoardCaption(rules::Grid& grid) {
    engine::Node& node = grid.node().CreateChild("BoardCaption");
    node.localPosition = {(grid.width - 1) / 2.0f, grid.height - 1.5f, -6};
    engine::Node& card = node.CreateChild("Card");
    auto& panel = card.AddComponent<engine::Sprite>();
    panel.size = {grid.width - 0.1f, 1.0f};
    panel.cornerRadius = 0.14f;
    panel.color = look::PANEL_OVER_BOARD;
    panel.sortingOrder = 30;
    engine::Node& line = card.CreateChild("Text");
    line.localPosition = {0, 0, -0.01f};
    auto& text = line.AddComponent<engine::Text>();
    text.fontSize = 0.3f;
    text.color = look::TEXT;
    text.sortingOrder = 31;
    auto& caption = node.AddComponent<game::BoardCaption>();
    caption.card = &card;
    caption.plate = &panel;
    caption.text = &text;
    return caption;
}

// Makes the screen's nodes and stores their components in s; links to the rest of the game are
// mostly left to LinkGameScreen, which must run afterwards. The grid and the score controller are
// dereferenced here and must exist already.
void BuildGameScreen(engine::Node& root, GameScene& s, const GameServices& services) {
    BuildWorldParts(root, s);
    engine::Node* tile1 = nullptr;
    engine::Node* tile2 = nullptr;
    BuildTutorialWorld(s, tile1, tile2);

    engine::Node& canvasNode = root.CreateChild("Canvas");
    s.canvas = &canvasNode.AddComponent<engine::Canvas>();
    s.canvas->referenceResolution = {1080, 1920};
    // The header and panels are children of the canvas, not of this rect; it is only handed to the
    // positioner below.
    engine::RectTransform& safeArea = ui::Rect(canvasNode, "SafeArea", Stretch());

    engine::Text* scoreText = nullptr;
    engine::Text* bestScoreText = nullptr;
    engine::Button* menuButton = nullptr;
    engine::RectTransform& header =
        BuildHeader(canvasNode, s, scoreText, bestScoreText, menuButton);
    s.scoreController->scoreText = scoreText;
    s.scoreController->bestScoreText = bestScoreText;
    s.boardCaption = &BuildBoardCaption(*s.grid);
    s.eventCaptions = &root.CreateChild("EventCaptions").AddComponent<game::EventCaptions>();
    s.eventCaptions->caption = s.boardCaption;
    s.lostTileMarker = &BuildLostTileMarker(root, *s.grid);

    engine::Text* tutorialText = nullptr;
    engine::Button* tutorialPlay = nullptr;
    engine::RectTransform& tutorialPanel =
        BuildTutorialPanel(canvasNode, tutorialText, tutorialPlay);
    game::TutorialController& tutorial =
        root.CreateChild("TutorialController").AddComponent<game::TutorialController>();
    tutorial.panel = &tutorialPanel.node();
    tutorial.text = tutorialText;
    tutorial.tutorialTile1 = tile1;
    tutorial.tutorialTile2 = tile2;
    tutorial.playButton = tutorialPlay;
    tutorial.tutorialFinger = s.tutorialFinger;
    // The handler holds a reference to the tutorial component, so the button must not be clicked
    // once that component is destroyed.
    tutorialPlay->onClick = [&tutorial] { tutorial.StopTutorial(); };
    s.tutorialController = &tutorial;

    s.gameOverPanel = &BuildGameOverPanel(canvasNode);
    s.globalStatsPanel = &BuildGlobalStatsPanel(canvasNode);
    // Without the app's engine no dialogs are made and the scene controller stays null, which is
    // what LinkGameScreen tests before linking them.
    if (services.gameEngine) {
        BuildGameDialogs(root, canvasNode, *menuButton, s);
    }

    engine::Image& cover =
        ui::Panel(canvasNode, "SceneLayer", Stretch(), look::BACKGROUND, 0, true);
    s.sceneLayer = &cover.node().AddComponent<game::SceneLayer>();
    cover.node().SetActive(false);  // until the scene leaves

    game::ScreenPositioner& positioner =
        root.CreateChild("ScreenPositioner").AddComponent<game::ScreenPositioner>();
    positioner.canvas = s.canvas;
    positioner.saveAreaImage = &safeArea;
    positioner.topHeader = &header;
    positioner.tutorialPanel = &tutorialPanel;
    // The builder returns the panel's component rather than its rect, so the rect is fetched from
    // the same node.
    positioner.gameOverPanel = s.gameOverPanel->node().GetComponent<engine::RectTransform>();
    s.screenPositioner = &positioner;
    s.topHeader->canvas = s.canvas;
}

void LinkGameScreen(GameScene& s, const GameServices& services) {
    s.screenPositioner->grid = s.grid;
    s.screenPositioner->barrierPoints = s.barrierPoints;

    game::TutorialController& tutorial = *s.tutorialController;
    tutorial.gameController = s.gameController;
    tutorial.moveController = s.moveController;
    tutorial.grid = s.grid;
    tutorial.spawnController = s.spawnController;
    s.moveController->tutorialController = &tutorial;
    s.scoreController->tutorialEnabled = &tutorial.tutorialEnabled;

    s.advanceController->advanceBackground = s.advanceBackground;
    game::EventCaptions* captions = s.eventCaptions;
    captions->quiet = [&tutorial] { return tutorial.tutorialEnabled; };
    s.advanceController->onAdvanced = [captions](int removed, int next) {
        captions->Advanced(removed, next);
    };
    s.barrierPoints->onPointFilling = [captions] { captions->PointFilling(); };
    s.barrier->onRaised = [captions] { captions->BarrierRaised(); };
    // A caption waits while the turn's events are shown; the swap before them and the open
    // board are rest.
    game::GameController* controller = s.gameController;
    s.lostTileMarker->gameOver = [controller] { return controller->IsGameOver(); };
    s.boardCaption->boardAtRest = [controller] {
        return !controller->ShowingEvents() && !controller->IsGameOver();
    };
    if (stats::StatsSender* found = stats::StatsSender::Find()) {
        const engine::Ref<stats::StatsSender> statsSender(found);
        const game::UsageEventSink send = [statsSender](const std::string& name,
                                                        const game::UsageEventParameters& p) {
            if (statsSender) {
                statsSender->Event(name, p);
            }
        };
        tutorial.sendEvent = send;
        s.gameOverPanel->sendEvent = send;
        if (s.scoreSharer) {
            s.scoreSharer->sendEvent = send;
        }
    }

    LinkGameOverPanel(*s.gameOverPanel, s, services);

    game::GameController& game = *s.gameController;
    game.tutorialController = &tutorial;
    game.screenPositioner = s.screenPositioner;
    game.gameOverPanel = s.gameOverPanel;
    game.topHeader = s.topHeader;
    if (s.sceneController) {
        LinkGameDialogs(s, services);
    }
}

}  // namespace kolbrisk::scenes
