// The guided first game: a fixed board and three scripted turns, each showing which tile to drag
// onto which with a short explanation, then an invitation to the real game. The core plays the
// turns as in any game; only the board and the next tiles come from the script, and the swap
// input is held to the shown move.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/TileSave.h"

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Node.h"
#include "game/UsageEvent.h"
#include "rules/SwapGuide.h"
#include "rules/Tile.h"

namespace kolbrisk::engine {
class Button;
class Text;
}  // namespace kolbrisk::engine

namespace kolbrisk::rules {
class Grid;
class MoveController;
class SpawnController;
}  // namespace kolbrisk::rules

namespace kolbrisk::shell {
class AudioController;
}

namespace kolbrisk::game {

class GameController;
class TutorialFinger;

class TutorialController : public engine::Component, public rules::SwapGuide {
public:
    static constexpr const char* TURN1_TEXT =
        "Your goal is to merge numbers by making\nline of three (or more) same numbers.\n\n"
        "You can swap numbers\nin same row or column.";
    static constexpr const char* TURN2_TEXT =
        "Combo gives you extra score\nand fills your combo points.\n\n"
        "Fill all combo points\nto block dropping of tiles.";
    static constexpr const char* CLOSING_TEXT = "Great! Now it's time for real game!";
    // Bottom edge of the panel's text, in canvas units: raised to leave room for the button.
    static constexpr float TEXT_BOTTOM = 10;
    static constexpr float TEXT_BOTTOM_WITH_BUTTON = 140;

    // Scene links. The highlight markers and the finger live in the board's space.
    GameController* gameController = nullptr;
    rules::MoveController* moveController = nullptr;
    rules::Grid* grid = nullptr;
    rules::SpawnController* spawnController = nullptr;
    engine::Node* panel = nullptr;
    engine::Text* text = nullptr;
    engine::Node* tutorialTile1 = nullptr;
    engine::Node* tutorialTile2 = nullptr;
    engine::Button* playButton = nullptr;
    TutorialFinger* tutorialFinger = nullptr;
    UsageEventSink sendEvent;

    bool tutorialEnabled = false;

    void Awake() override;

    // The scripted game, on `seed`'s counts.
    void StartTutorial(int32_t seed);
    // Adds the turn's scripted tiles; whether the board then takes a move (not once the script
    // is over).
    bool StartNewTurn();
    bool InitTurn();
    // One tile per character, its digit the number, at (i, row); a space leaves the cell empty.
    static void AddTilesInRow(std::vector<core::TileSave>& into, int row, const std::string& tiles);
    void SetTilePositions(engine::Vec2 dragPos, engine::Vec2 targetPos);

    bool CanDragTile(const rules::Tile& tile) const override;
    bool CanSwapWith(const rules::Tile& tile) const override;
    void DraggingTile() override;
    void ReturnedTile() override;
    void SwappedTile() override;

    void StopTutorial();

    void ShowPanel();
    void HidePanel();
    void ShowTutorialTiles();
    void HideTutorialTiles();
    void ShowPlayButton();
    void HidePlayButton();

    int Turn() const { return _turn; }

private:
    void SendEvent(const std::string& name, const UsageEventParameters& parameters = {}) const;
    void PlaceMarker(engine::Node* marker, const engine::Ref<rules::Tile>& tile) const;
    void SetPlayButton(bool shown);
    void PlayClick() const;
    // Gives the core the scripted tiles and shows them at once.
    void AddTiles(const std::vector<core::TileSave>& tiles);

    shell::AudioController* _audioController = nullptr;
    int _turn = 0;
    engine::Ref<rules::Tile> _dragTile;
    engine::Ref<rules::Tile> _targetTile;
};

}  // namespace kolbrisk::game
