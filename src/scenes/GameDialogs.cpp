// The dialogs slide in from below over the backdrop; each is a centred card on a full-screen
// panel that takes no touches itself, so a tap beside the card reaches the backdrop.
#include "scenes/GameDialogs.h"

#include "engine/Button.h"
#include "engine/Node.h"
#include "engine/RectTransform.h"
#include "engine/Text.h"
#include "game/BarrierPoints.h"
#include "game/GameController.h"
#include "game/MenuDialog.h"
#include "game/RestartDialog.h"
#include "game/SceneController.h"
#include "game/SceneLayer.h"
#include "game/ScreenPositioner.h"
#include "game/TopHeader.h"
#include "game/TutorialController.h"
#include "game/TutorialFinger.h"
#include "game/WaitIndicator.h"
#include "hints/HintButton.h"
#include "hints/HintController.h"
#include "hints/HintRewardDialog.h"
#include "hints/NoAdDialog.h"
#include "hints/NoHintsLeftDialog.h"
#include "rules/Grid.h"
#include "rules/MoveController.h"
#include "scenes/InterfaceBuilder.h"
#include "scenes/ScreenLook.h"
#include "scenes/SettingsDialogBuilder.h"
#include "scores/GlobalStatsPanel.h"
#include "scores/ScoreSharer.h"
#include "scores/ShareDialog.h"
#include "scores/ShareErrorDialog.h"
#include "shell/DialogBackdrop.h"
#include "shell/SettingsDialog.h"
#include "shell/GameEngine.h"

namespace kolbrisk::scenes {

using engine::Vec2;
using ui::Place;
using ui::Stretch;

namespace {

constexpr float DIALOG_SHOW_SECONDS = 0.35f;
constexpr float BACKDROP_FADE_SECONDS = 0.25f;
constexpr Vec2 BUTTON_SIZE{600, 120};

// Both anchors and the pivot are the parent's middle, so `size` is the real size and a positive
// `y` lifts the centre above the middle.
Place Centred(Vec2 size, float y = 0) {
    return {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, y}, size};
}

// The panel the dialog slides (the whole screen, taking no touches) and its card.
template <class Dialog>
Dialog& DialogPanel(engine::Node& canvas, const char* name, Vec2 cardSize, const char* title,
                    engine::Node*& card, GameScene& s) {
    // The sliding panel and the visible card are separate nodes. The dialog component goes on the
    // panel, while the caller gets the card through `card` and puts its texts and buttons there.
    engine::Node& panel = ui::Rect(canvas, name, Stretch()).node();
    card = &ui::Panel(panel, "Card", Centred(cardSize), look::PANEL, look::CARD_RADIUS).node();
    ui::Label(*card, "Title", {{0, 1}, {1, 1}, {0.5f, 1}, {0, -30}, {0, 100}}, title, 64,
              look::TEXT, true);
    auto& dialog = panel.AddComponent<Dialog>();
    // The pointer is copied here, once, so the backdrop must already be in `s` when a dialog is
    // built. One built earlier would keep the unset pointer.
    dialog.dialogBackdrop = s.dialogBackdrop;
    dialog.showDuration = DIALOG_SHOW_SECONDS;
    // A dialog starts hidden, and nothing in this builder shows it. The caller can still fill the
    // card while the panel is inactive.
    panel.SetActive(false);
    return dialog;
}

// A strip across the card, 30 units in from each side, centred `y` units above the middle.
Place Across(float height, float y) {
    return {{0, 0.5f}, {1, 0.5f}, {0.5f, 0.5f}, {0, y}, {-60, height}};
}

// `y` is the height of the button's bottom edge above the card's bottom edge. Buttons are 120
// high, so two of them at 50 and 200 leave a gap of 30, and the menu's three at 80, 240 and 400
// leave gaps of 40. `main` picks the accent look with the larger caption. The returned button has
// no handler yet; the caller sets onClick.
engine::Button& CardButton(engine::Node& card, const char* name, float y, const char* caption,
                           bool main) {
    const ui::ButtonLook look = main ? ui::ButtonLook{look::ACCENT, look::TEXT_ON_ACCENT, 48}
                                     : ui::ButtonLook{look::BUTTON, look::TEXT, 44};
    return ui::Button(card, name, {{0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {0, y}, BUTTON_SIZE}, caption,
                      look);
}

// A dialog of the hint flow: a title, a line of text under it and its buttons below; the card's
// height makes room for them with even gaps (a second button or a second line needs more).
template <class Dialog>
Dialog& HintDialog(engine::Node& canvas, const char* name, const char* title, const char* text,
                   float height, engine::Node*& card, GameScene& s) {
    Dialog& dialog = DialogPanel<Dialog>(canvas, name, {760, height}, title, card, s);
    ui::Label(*card, "Text", {{0, 1}, {1, 1}, {0.5f, 1}, {0, -150}, {-80, 140}}, text, 40,
              look::TEXT_DIM);
    return dialog;
}

// In the header, left of the menu button and as large: a bulb with the count on a badge.
void BuildHintButton(engine::Node& header, GameScene& s) {
    constexpr float SIZE = 150;
    engine::Button& button = ui::Button(
        header, "HintButton", {{1, 0.5f}, {1, 0.5f}, {1, 0.5f}, {-SIZE - 24, 0}, {SIZE, SIZE}}, "",
        {look::BUTTON, look::TEXT});
    ui::Panel(button.node(), "Image", Centred({66, 66}, 8), look::ACCENT, 33, false);
    ui::Panel(button.node(), "Base", Centred({34, 18}, -37), look::TEXT_DIM, 5, false);
    engine::Image& badge =
        ui::Panel(button.node(), "Count", {{1, 1}, {1, 1}, {0.5f, 0.5f}, {-14, -14}, {64, 64}},
                  look::TEXT, 32, false);
    auto& hint = button.node().AddComponent<hints::HintButton>();
    hint.count = &badge.node();
    hint.countText =
        &ui::Label(badge.node(), "Text", Stretch(), "0", 40, look::TEXT_ON_ACCENT, true);
    hint.enabledImageColor = look::ACCENT;
    hint.disabledImageColor = {look::ACCENT.r, look::ACCENT.g, look::ACCENT.b, 0.35f};
    s.hintButton = &hint;
}

void BuildHints(engine::Node& root, engine::Node& canvas, engine::Node& header, GameScene& s) {
    BuildHintButton(header, s);
    auto& controller = root.CreateChild("HintController").AddComponent<hints::HintController>();
    s.hintController = &controller;
    hints::HintController* hints = &controller;
    s.hintButton->node().GetComponent<engine::Button>()->onClick = [hints] {
        hints->OnHintButtonClick();
    };

    engine::Node* card = nullptr;
    s.noHintsLeftDialog = &HintDialog<hints::NoHintsLeftDialog>(
        canvas, "NoHintsLeftDialog", "NO HINTS LEFT", "Watch a short video\nfor 3 more hints?",
        640, card, s);
    CardButton(*card, "WatchButton", 200, "WATCH", true).onClick = [hints] {
        hints->WatchRewardedAd();
    };
    hints::NoHintsLeftDialog* noHints = s.noHintsLeftDialog;
    CardButton(*card, "CancelButton", 50, "NOT NOW", false).onClick = [noHints] {
        noHints->Close();
    };

    s.noAdDialog = &HintDialog<hints::NoAdDialog>(canvas, "NoAdDialog", "NO VIDEO",
                                                  "No video is ready just now.\nTry again later.",
                                                  560, card, s);
    hints::NoAdDialog* noAd = s.noAdDialog;
    CardButton(*card, "OkButton", 70, "OK", true).onClick = [noAd] { noAd->Close(); };

    s.hintRewardDialog = &HintDialog<hints::HintRewardDialog>(
        canvas, "HintRewardDialog", "THANK YOU", "3 hints were added.", 520, card, s);
    hints::HintRewardDialog* reward = s.hintRewardDialog;
    CardButton(*card, "OkButton", 70, "OK", true).onClick = [reward] { reward->Close(); };
}

// The waiting dialog cannot be tapped away: the share goes on only once the request is over.
void BuildShareDialogs(engine::Node& root, engine::Node& canvas, GameScene& s) {
    // The parts of this card, counted from its bottom: the text fills 240 to 320 and the indicator
    // 70 to 190, which leaves 50 between them.
    engine::Node* waitCard = nullptr;
    s.shareDialog =
        &DialogPanel<scores::ShareDialog>(canvas, "ShareDialog", {760, 480}, "SHARE", waitCard, s);
    s.shareDialog->closeableOnBackdrop = false;
    s.shareDialog->silentClose = true;
    ui::Label(*waitCard, "Text", Across(80, 40), "Getting the link to your score", 38,
              look::TEXT_DIM);
    engine::Node& indicator = ui::Rect(*waitCard, "Indicator", Centred({120, 120}, -110)).node();
    // Alpha falls evenly from 1 at the first dot and stays above 0.25, because `i` never reaches
    // the dot count: with 8 dots the last one would get 1 - 0.75 × 7 / 8, about 0.34. The dots are
    // all created at the indicator's centre; only their names and alpha differ here.
    for (int i = 0; i < scores::ShareDialog::INDICATOR_DOTS; ++i) {
        // Fading round the ring, so the turn shows which way it goes.
        const float alpha = 1 - 0.75f * static_cast<float>(i) / scores::ShareDialog::INDICATOR_DOTS;
        ui::Panel(indicator, "Dot" + std::to_string(i), Centred({22, 22}),
                  {look::ACCENT.r, look::ACCENT.g, look::ACCENT.b, alpha}, 11, false);
    }
    s.shareDialog->indicator = &indicator;

    // On the 520 card the text fills 220 to 380 from the bottom, between the button, which ends at
    // 190, and the title, which begins at 390. A longer message needs a taller card.
    engine::Node* errorCard = nullptr;
    s.shareErrorDialog = &DialogPanel<scores::ShareErrorDialog>(
        canvas, "ShareErrorDialog", {760, 520}, "SHARING FAILED", errorCard, s);
    ui::Label(*errorCard, "Text", Across(160, 40),
              "The link to your score could not be had.\nPlease try again later.", 38,
              look::TEXT_DIM);
    scores::ShareErrorDialog* error = s.shareErrorDialog;
    CardButton(*errorCard, "OkButton", 70, "OK", true).onClick = [error] { error->Close(); };

    // The sharer sits under the scene's root and not under a dialog, so hiding a dialog does not
    // deactivate it. Its client is set in LinkGameDialogs.
    s.scoreSharer = &root.CreateChild("ScoreSharer").AddComponent<scores::ScoreSharer>();
    s.scoreSharer->dialog = s.shareDialog;
    s.scoreSharer->errorDialog = s.shareErrorDialog;
}

}  // namespace

void BuildGameDialogs(engine::Node& root, engine::Node& canvas, engine::Button& menuButton,
                      GameScene& s) {
    engine::Image& dim = ui::Panel(canvas, "DialogBackdrop", Stretch(), {0, 0, 0, 0});
    s.dialogBackdrop = &dim.node().AddComponent<shell::DialogBackdrop>();
    s.dialogBackdrop->showDuration = BACKDROP_FADE_SECONDS;
    s.dialogBackdrop->visibleColor = {0.02f, 0.03f, 0.05f, 0.7f};
    shell::DialogBackdrop* backdrop = s.dialogBackdrop;
    dim.node().AddComponent<engine::Button>().onClick = [backdrop] { backdrop->OnClick(); };
    dim.node().SetActive(false);

    engine::Node* menuCard = nullptr;
    s.menuDialog =
        &DialogPanel<game::MenuDialog>(canvas, "MenuDialog", {760, 860}, "MENU", menuCard, s);
    game::MenuDialog* menu = s.menuDialog;
    CardButton(*menuCard, "ContinueButton", 560, "CONTINUE", true).onClick = [menu] {
        menu->Close();
    };
    s.menuDialog->restartButton = &CardButton(*menuCard, "RestartButton", 400, "RESTART", false);
    s.menuDialog->restartButton->onClick = [menu] { menu->RestartBoard(); };
    engine::Button& exit = CardButton(*menuCard, "ExitButton", 240, "MAIN MENU", false);
    // The advert choice stays in the main menu's settings: its dialog lives there.
    s.settingsDialog = &BuildSettingsDialog(canvas, *s.dialogBackdrop, DIALOG_SHOW_SECONDS);
    shell::SettingsDialog* settings = s.settingsDialog;
    CardButton(*menuCard, "SettingsButton", 80, "SETTINGS", false).onClick = [menu, settings] {
        menu->Close();
        settings->Show(false, nullptr);
    };

    engine::Node* restartCard = nullptr;
    s.restartDialog = &DialogPanel<game::RestartDialog>(canvas, "RestartDialog", {760, 680},
                                                        "RESTART?", restartCard, s);
    ui::Label(*restartCard, "Text", Across(100, 110), "Your current game will be lost.", 40,
              look::TEXT_DIM);
    game::RestartDialog* restart = s.restartDialog;
    CardButton(*restartCard, "ConfirmButton", 240, "RESTART", true).onClick = [restart] {
        restart->Restart();
    };
    CardButton(*restartCard, "CancelButton", 80, "CANCEL", false).onClick = [restart] {
        restart->Close();
    };

    BuildShareDialogs(root, canvas, s);

    // After the board: on the scene's first frame the board makes its cells before this hides
    // it.
    s.sceneController = &root.CreateChild("SceneController").AddComponent<game::SceneController>();
    game::SceneController* controller = s.sceneController;
    menuButton.onClick = [controller] { controller->OnMenuButtonClick(); };
    exit.onClick = [controller] { controller->OnExitToMainMenuClick(); };
    s.sceneController->canvas = &canvas;
    BuildHints(root, canvas, *menuButton.node().Parent(), s);
}

void LinkGameDialogs(GameScene& s, const GameServices& services) {
    s.menuDialog->tutorialController = s.tutorialController;
    s.menuDialog->restartDialog = s.restartDialog;
    s.restartDialog->gameController = s.gameController;
    s.gameController->restartDialog = s.restartDialog;
    s.scoreSharer->client = s.shareScoreClient;

    game::SceneController& controller = *s.sceneController;
    controller.gameController = s.gameController;
    controller.menuDialog = s.menuDialog;
    controller.topHeader = s.topHeader;
    controller.grid = s.grid;
    controller.barrierPoints = s.barrierPoints;
    controller.sceneLayer = s.sceneLayer;
    controller.screenPositioner = s.screenPositioner;
    controller.waitIndicator = s.waitIndicator;
    scores::GlobalStatsPanel* rankings = s.globalStatsPanel;
    controller.closePanelOnBack = [rankings] {
        if (!rankings || !rankings->node().ActiveInHierarchy() || rankings->Closing()) {
            return false;
        }
        rankings->Close();
        return true;
    };

    hints::HintController& hints = *s.hintController;
    hints.hintButton = s.hintButton;
    hints.noHintsLeftDialog = s.noHintsLeftDialog;
    hints.noAdDialog = s.noAdDialog;
    hints.hintRewardDialog = s.hintRewardDialog;
    hints.moveController = s.moveController;
    hints.sceneController = s.sceneController;
    hints.gameController = s.gameController;
    hints.tutorialController = s.tutorialController;
    hints.grid = s.grid;
    hints.raisedTileDesignator = s.raisedTileDesignator;
    hints.tileMarker1 = s.tutorialController->tutorialTile1;
    hints.tileMarker2 = s.tutorialController->tutorialTile2;
    hints.finger = s.tutorialFinger;

    // The board ignores touches while a dialog or an advert covers it.
    shell::GameEngine* gameEngine = services.gameEngine;
    const engine::Node* backdrop = &s.dialogBackdrop->node();
    s.moveController->playBlocked = [gameEngine, backdrop] {
        return gameEngine->GamePlayBlocked || backdrop->ActiveInHierarchy();
    };
}

}  // namespace kolbrisk::scenes
