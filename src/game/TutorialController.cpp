// The tutorial's fixed board, its script of turns and the limits it puts on the swap input.
#include "game/TutorialController.h"

#include <stdexcept>

#include "engine/Button.h"
#include "engine/RectTransform.h"
#include "engine/Service.h"
#include "engine/Text.h"
#include "game/GameController.h"
#include "game/TutorialFinger.h"
#include "rules/Grid.h"
#include "rules/MoveController.h"
#include "rules/SpawnController.h"
#include "shell/AudioController.h"
#include "shell/PrefsManager.h"

namespace kolbrisk::game {

using engine::Vec2;

namespace {

// Highlights sit between the cell backgrounds and the tiles, so they frame the tile.
constexpr float MARKER_DEPTH = 0.25f;

}  // namespace

void TutorialController::Awake() {
    // May be null; PlayClick checks for it.
    _audioController = engine::FindService<shell::AudioController>("AudioController");
    HidePanel();
    HideTutorialTiles();
    HidePlayButton();
    if (tutorialFinger) {
        tutorialFinger->Hide();
    }
}

// Three rows that hold no line yet, and a first move that lines up three 3s in column 5.
void TutorialController::StartTutorial(int32_t seed) {
    tutorialEnabled = true;
    grid->RemoveAllTiles();
    std::vector<core::TileSave> tiles;
    AddTilesInRow(tiles, 2, "231212");
    AddTilesInRow(tiles, 1, "123133");
    AddTilesInRow(tiles, 0, "112233");
    gameController->StartScripted(seed, tiles);
    AddTiles({});
    _turn = 0;
}

bool TutorialController::StartNewTurn() {
    // Counted up before the turn is set up: StartTutorial leaves 0, so the first call opens turn
    // 1. From the fourth on, the closing text is shown.
    _turn += 1;
    return InitTurn();
}

bool TutorialController::InitTurn() {
    // Cleared first, so that once the script is over no tile matches and CanDragTile refuses them
    // all until the tutorial ends.
    _dragTile = nullptr;
    _targetTile = nullptr;
    std::vector<core::TileSave> tiles;
    switch (_turn) {
        case 1:
            // Puts 1, 3, 2 and 2 in columns 0, 2, 3 and 5; columns 1 and 4 get nothing.
            AddTilesInRow(tiles, 7, "1 32 2");
            AddTiles(tiles);
            text->text = TURN1_TEXT;
            ShowPanel();
            // The 3 at (1, 2) changes places with the 2 at (5, 2), above the 3s in rows 1 and 0 of
            // column 5, which makes the line.
            SetTilePositions({1, 2}, {5, 2});
            return true;
        case 2:
            // Column 5 receives two tiles this turn, the 3 in row 8 above the 2 in row 7.
            AddTilesInRow(tiles, 8, "     3");
            AddTilesInRow(tiles, 7, " 3  12");
            AddTiles(tiles);
            text->text = TURN2_TEXT;
            ShowPanel();
            // The first swap ran along a row, this one runs down column 2, so both kinds named in
            // the first text get shown.
            SetTilePositions({2, 2}, {2, 0});
            return true;
        case 3:
            // No text here: SwappedTile has hidden the panel, and the markers and finger alone
            // show the move.
            AddTilesInRow(tiles, 7, "2123  ");
            AddTiles(tiles);
            SetTilePositions({0, 1}, {4, 1});
            return true;
        default:
            // The script is over: the board waits for the play button.
            text->text = CLOSING_TEXT;
            ShowPanel();
            ShowPlayButton();
            return false;
    }
}

void TutorialController::AddTilesInRow(std::vector<core::TileSave>& into, int row,
                                       const std::string& tiles) {
    for (size_t i = 0; i < tiles.size(); ++i) {
        const char c = tiles[i];
        if (c == ' ') {
            // A space still uses up its index, so the digits after it keep their columns.
            continue;
        }
        // Zero is refused as well: an empty cell is written as a space.
        if (c < '1' || c > '9') {
            throw std::logic_error("Tutorial tiles are digits 1 to 9");
        }
        into.push_back({static_cast<int>(i), row, c - '0'});
    }
}

// The script's tiles appear at full size, without the spawn's growing in.
void TutorialController::AddTiles(const std::vector<core::TileSave>& tiles) {
    gameController->AddScriptedTiles(tiles);
    for (rules::Tile* tile : spawnController->CreateTiles(gameController->Core().Cells())) {
        tile->node().localScale = {1, 1, 1};
    }
}

void TutorialController::SetTilePositions(Vec2 dragPos, Vec2 targetPos) {
    // The tiles themselves are kept, not their cells: the guide compares identity, so the pair
    // must be looked up anew each turn.
    _dragTile = grid->GetTile(dragPos);
    _targetTile = grid->GetTile(targetPos);
    ShowTutorialTiles();
    if (tutorialFinger) {
        tutorialFinger->SetPath(dragPos, targetPos);
        tutorialFinger->Show();
    }
}

bool TutorialController::CanDragTile(const rules::Tile& tile) const {
    // Outside the tutorial the guide allows everything. Within it the move works one way only:
    // dragging the target onto the drag tile is refused, though it would swap the same two.
    return !tutorialEnabled || _dragTile == &tile;
}

bool TutorialController::CanSwapWith(const rules::Tile& tile) const {
    return !tutorialEnabled || _targetTile == &tile;
}

void TutorialController::DraggingTile() {
    if (!tutorialEnabled) {
        return;
    }
    if (tutorialFinger) {
        tutorialFinger->Hide();
    }
    // Hidden for the length of the drag. ReturnedTile brings finger and markers back for the same
    // pair; after a swap they stay hidden until the next turn sets its own.
    HideTutorialTiles();
}

void TutorialController::ReturnedTile() {
    if (!tutorialEnabled) {
        return;
    }
    ShowTutorialTiles();
    if (tutorialFinger) {
        tutorialFinger->Show();
    }
}

void TutorialController::SwappedTile() {
    if (!tutorialEnabled) {
        return;
    }
    HidePanel();
    // Sent before StartNewTurn counts up, so the number is that of the turn just played.
    SendEvent("tutorial_swapped", {{"turn", std::to_string(_turn)}});
}

void TutorialController::StopTutorial() {
    PlayClick();
    SendEvent("tutorial_finished");
    shell::PrefsManager(world().prefs()).SetTutorialDone();
    HidePlayButton();
    HidePanel();
    tutorialEnabled = false;
    gameController->StartNewGame();
}

void TutorialController::ShowPanel() {
    if (panel) {
        panel->SetActive(true);
    }
}

void TutorialController::HidePanel() {
    if (panel) {
        panel->SetActive(false);
    }
}

void TutorialController::ShowTutorialTiles() {
    PlaceMarker(tutorialTile1, _dragTile);
    PlaceMarker(tutorialTile2, _targetTile);
}

void TutorialController::HideTutorialTiles() {
    for (engine::Node* marker : {tutorialTile1, tutorialTile2}) {
        if (marker) {
            marker->SetActive(false);
        }
    }
}

void TutorialController::PlaceMarker(engine::Node* marker,
                                     const engine::Ref<rules::Tile>& tile) const {
    // A marker without a tile has no place to stand, so nothing is moved or switched on.
    if (!marker || !tile) {
        return;
    }
    const engine::Vec3 at = grid->CalculateLocalPosition(*tile);
    marker->localPosition = {at.x, at.y, MARKER_DEPTH};
    marker->SetActive(true);
}

void TutorialController::ShowPlayButton() {
    SetPlayButton(true);
}

void TutorialController::HidePlayButton() {
    SetPlayButton(false);
}

void TutorialController::SetPlayButton(bool shown) {
    if (text) {
        if (auto* rect = text->node().GetComponent<engine::RectTransform>()) {
            const engine::Vec2 offset = rect->OffsetMin();
            // Only the lower edge moves, from 10 up to 140 and back; the left offset is written
            // back as it was read.
            rect->SetOffsetMin({offset.x, shown ? TEXT_BOTTOM_WITH_BUTTON : TEXT_BOTTOM});
        }
    }
    if (playButton) {
        playButton->node().SetActive(shown);
    }
}

void TutorialController::SendEvent(const std::string& name,
                                   const UsageEventParameters& parameters) const {
    // An empty std::function throws when called, so a screen without a sink drops the event here.
    if (sendEvent) {
        sendEvent(name, parameters);
    }
}

void TutorialController::PlayClick() const {
    if (_audioController) {
        _audioController->PlayClickUi();
    }
}

}  // namespace kolbrisk::game
