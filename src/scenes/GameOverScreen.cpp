// The game-over panel stands on the bottom of the safe area, 1000 × 860 canvas units; each part
// is placed in fractions of the panel's height, so that sliding 1.5 panel heights down takes it
// off the screen.
#include "scenes/GameOverScreen.h"

#include <array>

#include "engine/Button.h"
#include "engine/Node.h"
#include "engine/RectTransform.h"
#include "engine/Text.h"
#include "engine/World.h"
#include "game/GameController.h"
#include "game/ReplayController.h"
#include "scenes/InterfaceBuilder.h"
#include "scenes/Replay.h"
#include "scenes/ReplayScene.h"
#include "scenes/ScreenLook.h"
#include "scores/GameOverPanel.h"
#include "shell/GameEngine.h"
#include "shell/ScenesManager.h"

namespace kolbrisk::scenes {

using engine::Vec2;
using ui::Stretch;

namespace {

constexpr float VALUE_SIZE = 64;

// The left half holds the score and the right half the best score, each a caption above its value.
// The card takes 0.63 to 0.85 of the panel's 860 units, about 189, and the fractions inside are of
// that card. Both values start as "0", and the panel gets pointers to the texts so it can write
// them.
void BuildScores(scores::GameOverPanel& panel, engine::Node& root) {
    using namespace look;
    engine::Image& card =
        ui::Panel(root, "ScorePanel", Stretch({0, 0.63f}, {1, 0.85f}), PANEL, CARD_RADIUS);
    engine::Node& n = card.node();
    ui::Label(n, "ScoreCaption", Stretch({0, 0.58f}, {0.5f, 0.95f}), "SCORE", CAPTION_SIZE,
              TEXT_DIM);
    panel.scoreValue =
        &ui::Label(n, "ScoreValue", Stretch({0, 0.05f}, {0.5f, 0.62f}), "0", 76, TEXT, true);
    ui::Label(n, "BestCaption", Stretch({0.5f, 0.58f}, {1, 0.95f}), "BEST", CAPTION_SIZE, TEXT_DIM);
    panel.bestValue =
        &ui::Label(n, "BestValue", Stretch({0.5f, 0.05f}, {1, 0.62f}), "0", 56, TEXT, true);
    panel.scorePanelRect = n.GetComponent<engine::RectTransform>();
}

void BuildComparison(scores::GameOverPanel& panel, engine::Node& root) {
    using namespace look;
    engine::Image& card =
        ui::Panel(root, "ComparePanel", Stretch({0, 0.2f}, {1, 0.6f}), PANEL, CARD_RADIUS);
    engine::Node& n = card.node();
    ui::Label(n, "CompareCaption", Stretch({0, 0.78f}, {1, 0.97f}),
              "BETTER THAN THE SCORES OF THE LAST", CAPTION_SIZE, TEXT_DIM);
    const std::array<const char*, 3> periods{"24 HOURS", "7 DAYS", "28 DAYS"};
    // Holds the addresses of the panel's three pointer fields, so the loop can fill each field
    // through `*values[i]`. The order must match `periods`, or a percentage would stand over the
    // wrong caption.
    const std::array<engine::Text**, 3> values{&panel.higherPercentageValue24h,
                                               &panel.higherPercentageValue7d,
                                               &panel.higherPercentageValue28d};
    // Each period takes a third of the card's width: for i = 1 that is 1/3 to 2/3, about 333 to
    // 667 of 1000 units. The value stands above its caption and starts empty.
    for (size_t i = 0; i < periods.size(); ++i) {
        const float left = static_cast<float>(i) / 3;
        const float right = static_cast<float>(i + 1) / 3;
        *values[i] =
            &ui::Label(n, std::string("Value ") + periods[i],
                       Stretch({left, 0.34f}, {right, 0.76f}), "", VALUE_SIZE, ACCENT, true);
        ui::Label(n, std::string("Period ") + periods[i], Stretch({left, 0.1f}, {right, 0.34f}),
                  periods[i], CAPTION_SIZE, TEXT_DIM);
    }
    // The status area covers the comparison until the service has answered.
    engine::Image& sending = ui::Panel(n, "SendingPanel", Stretch(), PANEL, CARD_RADIUS, false);
    // Made after the values and filling the whole card, so it lies over them. The panel keeps the
    // node as well as the label, so it can hide the cover and change its text separately.
    panel.sendingPanel = &sending.node();
    panel.sendindPanelLabel = &ui::Label(sending.node(), "Label", Stretch({0, 0}, {1, 1}, 20),
                                         "Submitting your score\n.", 42, TEXT);
    panel.comparePanelRect = n.GetComponent<engine::RectTransform>();
}

// Three equal buttons with equal gaps: 0.31 of the width each and 0.035 between them, which adds
// up to 1. On the 1000-unit panel that is 310 and 35. Changing one width means moving the edges of
// its neighbours. The handlers are set in LinkGameOverPanel.
void BuildButtons(scores::GameOverPanel& panel, engine::Node& root) {
    using namespace look;
    engine::Node& row = ui::Rect(root, "ButtonsPanel", Stretch({0, 0}, {1, 0.16f})).node();
    panel.globalRankingsButton = &ui::Button(
        row, "GlobalRankingsButton", Stretch({0, 0}, {0.31f, 1}), "RANKINGS", {BUTTON, TEXT, 40});
    panel.shareButton = &ui::Button(row, "ShareButton", Stretch({0.345f, 0}, {0.655f, 1}), "SHARE",
                                    {BUTTON, TEXT, 40});
    panel.playButton = &ui::Button(row, "PlayButton", Stretch({0.69f, 0}, {1, 1}), "PLAY",
                                   {ACCENT, TEXT_ON_ACCENT, 48});
    panel.buttonsPanelRect = row.GetComponent<engine::RectTransform>();
}

// Opens the finished game in the replay screen; only the app has the scenes to go there.
void LinkWatchButton(scores::GameOverPanel& panel, GameScene& s, const GameServices& services) {
    engine::Node* node = panel.node().FindChild("WatchButton");
    if (!node) {
        return;
    }
    shell::GameEngine* gameEngine = services.gameEngine;
    if (!gameEngine) {
        node->SetActive(false);
        return;
    }
    game::GameController* controller = s.gameController;
    node->GetComponent<engine::Button>()->onClick = [gameEngine, controller] {
        ReplayInput input{controller->Seed(), {}};
        for (const core::TurnData& turn : controller->TurnsData()) {
            input.moves.emplace_back(turn.Tile1Idx, turn.Tile2Idx);
        }
        engine::World& world = gameEngine->world();
        gameEngine->scenesManager->Transition(shell::SceneName::Replay, [&world, input] {
            if (game::ReplayController* replay = FindReplayController(world)) {
                replay->Load(input.seed, input.moves);
            }
        });
    };
}

}  // namespace

// Anchored and pivoted at the bottom centre of `canvas`. This builds the nodes and stores the
// pointers the panel works with, but no button reacts until LinkGameOverPanel has run.
scores::GameOverPanel& BuildGameOverPanel(engine::Node& canvas) {
    using namespace look;
    engine::RectTransform& rect =
        ui::Rect(canvas, "GameOverPanel", {{0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {0, 0}, {1000, 860}});
    engine::Node& n = rect.node();
    auto& panel = n.AddComponent<scores::GameOverPanel>();
    panel.gameOverLabel = &ui::Label(n, "GameOverLabel", Stretch({0, 0.87f}, {0.77f, 1}),
                                     scores::GameOverPanel::TITLE, 76, TEXT, true);
    // The text and its rectangle are two components of one node: the panel writes through the
    // first and moves the label through the second.
    panel.gameOverLabelRect = panel.gameOverLabel->node().GetComponent<engine::RectTransform>();
    // Beside the title, away from the buttons the player reaches for next.
    ui::Button(n, "WatchButton", Stretch({0.78f, 0.885f}, {1, 0.985f}), "WATCH",
               {BUTTON, TEXT, 36});
    BuildScores(panel, n);
    BuildComparison(panel, n);
    BuildButtons(panel, n);
    return panel;
}

// Call it when the game's objects are already in `s`, because the pointers are copied at once. The
// score sender is the exception that may be absent: BuildOnline makes one only when there is a
// score address.
void LinkGameOverPanel(scores::GameOverPanel& panel, GameScene& s, const GameServices& services) {
    panel.gameController = s.gameController;
    panel.scoreSender = s.scoreSender;
    panel.gameScoreManager = services.gameScoreManager;
    panel.globalStatsPanel = s.globalStatsPanel;
    panel.scoreSharer = s.scoreSharer;
    scores::GameOverPanel* p = &panel;
    panel.globalRankingsButton->onClick = [p] { p->OnGlobalRankingsClick(); };
    panel.shareButton->onClick = [p] { p->OnShareScoreClick(); };
    panel.playButton->onClick = [p] { p->OnPlayClick(); };
    LinkWatchButton(panel, s, services);
}

}  // namespace kolbrisk::scenes
