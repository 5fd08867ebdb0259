// Fits the game screen to any phone shape: from the safe area and the board's size in cells it
// finds one scale for the board and places the board, the combo-point row, the header, the
// tutorial panel and the game-over panel; at game over it lifts and shrinks the board. On a wide
// screen (a phone on its side, a tablet, a desktop window) the header and the game-over panel
// stand beside a board of nearly the full height instead, and the board stays put at game over.
#pragma once

#include <optional>
#include <utility>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Tween.h"

namespace kolbrisk::engine {
class Canvas;
class RectTransform;
}  // namespace kolbrisk::engine

namespace kolbrisk::rules {
class Grid;
}

namespace kolbrisk::shell {
class ScreenSafeArea;
}

namespace kolbrisk::game {

class BarrierPoints;

class ScreenPositioner : public engine::Component {
public:
    // Scene links. The header, tutorial and game-over rectangles are children of `canvas`
    // anchored at its lower-left corner (the game-over panel along its bottom edge).
    rules::Grid* grid = nullptr;
    BarrierPoints* barrierPoints = nullptr;
    engine::Canvas* canvas = nullptr;
    engine::RectTransform* saveAreaImage = nullptr;
    engine::RectTransform* topHeader = nullptr;
    engine::RectTransform* tutorialPanel = nullptr;
    engine::RectTransform* gameOverPanel = nullptr;

    // World units.
    engine::Rect worldSafeArea;
    engine::Rect gridRect;
    float gridScale = 1;
    // Shares of the safe area's height.
    float topHeaderRatio = 0;
    float gridRatio = 0;
    float barrierPointsRatio = 0;
    float gameOverPanelRatio = 0;

    void Awake() override;
    // Lays the screen out again when the window's size has changed since the last layout, so
    // that turning the phone or resizing the window keeps the header on its board.
    void Update() override;

    void Position();
    void MoveGridToGameOverPosition();
    void MoveGridToNormalPosition();
    // A world rectangle as fractions of the screen, origin at the lower left.
    engine::Rect WorldRectToAnchorRect(engine::Rect r) const;

    void CalculateWorldSafeArea();
    void CalculateGridScale(bool gameOver);
    void CalculateRatios();
    void PositionGrid();
    void PositionBarrierPoints();
    void PositionTopHeader();
    void PositionTutorialPanel();
    void PositionGameOverPanel();
    bool Beside() const { return _beside; }

private:
    // The board in cells: its columns, and its rows with the next-tile rows and their gap.
    float GridWidth() const;
    float GridHeight() const;
    engine::Vec2 WorldSize() const;
    engine::Vec2 CanvasSize() const;
    // The board's rectangle for the current scale, its top `topGap` world units below the safe
    // area's top.
    engine::Rect GridRectBelowTop(float topGap) const;
    // The share of the safe height the header needs above the board: the header and a fifth of
    // it again as a margin. On a wide screen this is more than the usual tenth.
    float HeaderShare() const;
    std::pair<int, int> ScreenSize() const;
    engine::Vec3 GridPosition() const;
    void AnimateGrid();
    // The board's scale with the header beside it; 0 when the two do not fit side by side.
    float BesideScale() const;

    // None in a world without the app's root (the whole screen is safe then).
    shell::ScreenSafeArea* _screenSafeArea = nullptr;
    // The safe area's corners as fractions of the screen, from the last layout.
    engine::Vec2 _safeMin{0, 0};
    engine::Vec2 _safeMax{1, 1};
    float _topHeaderHeight = 0;
    // The screen the last layout was made for; none before the first.
    std::optional<std::pair<int, int>> _laidOutFor;
    // The board stands in its game-over place (a layout for a new size keeps it there).
    bool _gameOverPlace = false;
    // The header and the game-over panel stand beside the board (a wide screen).
    bool _beside = false;
    engine::Tween _gridMove;
    engine::Tween _gridScale;
};

}  // namespace kolbrisk::game
