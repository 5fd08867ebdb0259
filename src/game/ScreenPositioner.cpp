// The layout formulas of the game screen, in world units for the board and the combo-point row
// and in canvas units for the interface rectangles.
#include "game/ScreenPositioner.h"

#include <algorithm>

#include "engine/Node.h"
#include "engine/RectTransform.h"
#include "engine/Service.h"
#include "engine/Tweens.h"
#include "engine/World.h"
#include "game/BarrierPoints.h"
#include "game/TopHeader.h"
#include "rules/Grid.h"
#include "shell/ScreenSafeArea.h"

namespace kolbrisk::game {

using engine::Rect;
using engine::Vec2;
using engine::Vec3;

namespace {

constexpr float NORMAL_HEIGHT_SHARE = 0.85f;
constexpr float WIDTH_SHARE = 0.95f;
constexpr float MIN_TOP_HEADER_RATIO = 0.1f;
// Below the board: room for the combo-point row when the height limits the board.
constexpr float MIN_BOTTOM_RATIO = 0.05f;
constexpr float HEADER_MARGIN = 1.2f;
constexpr float MAX_GAME_OVER_PANEL_SHARE = 0.5f;
// Canvas units: the best score, the score and the two buttons side by side without touching.
constexpr float MIN_HEADER_WIDTH = 900;
constexpr float BARRIER_POINTS_GAP = 0.25f;
// Beside the board: the shares of the safe height above and below it (the combo-point row
// below), and the canvas units between the board and the header or panel.
constexpr float BESIDE_TOP_RATIO = 0.04f;
constexpr float BESIDE_GAP = 48;
// A beside layout is taken only when it makes the board clearly larger.
constexpr float BESIDE_GAIN = 1.1f;
constexpr double GRID_MOVE_SECONDS = 0.5;

float XMax(const Rect& r) {
    return r.x + r.width;
}
float YMax(const Rect& r) {
    return r.y + r.height;
}

}  // namespace

void ScreenPositioner::Awake() {
    _screenSafeArea = engine::FindService<shell::ScreenSafeArea>("ScreenSafeArea");
    if (topHeader) {
        _topHeaderHeight = topHeader->Size().y;
    }
}

float ScreenPositioner::GridWidth() const {
    return static_cast<float>(grid->width);
}

float ScreenPositioner::GridHeight() const {
    return static_cast<float>(grid->height + grid->nextTilesHeight) + grid->nextTilesGap;
}

Vec2 ScreenPositioner::WorldSize() const {
    const engine::Camera& camera = world().camera();
    const float h = 2 * camera.halfHeight;
    return {h * camera.Aspect(), h};
}

Vec2 ScreenPositioner::CanvasSize() const {
    const Rect bounds = canvas->Bounds();
    return {bounds.width, bounds.height};
}

std::pair<int, int> ScreenPositioner::ScreenSize() const {
    const engine::Camera& camera = world().camera();
    return {camera.screenWidth, camera.screenHeight};
}

void ScreenPositioner::Update() {
    if (!_laidOutFor || *_laidOutFor == ScreenSize()) {
        return;
    }
    if (_screenSafeArea) {
        _screenSafeArea->Refresh();
    }
    if (auto* header = topHeader ? topHeader->node().GetComponent<TopHeader>() : nullptr) {
        header->StopDropIn();
    }
    const bool gameOver = _gameOverPlace;
    Position();
    if (gameOver) {
        // Straight to the place, not animated: the screen has just changed under the player.
        if (!_beside) {
            CalculateGridScale(true);
            gridRect = GridRectBelowTop(0.5f * gridScale);
            grid->node().localScale = {gridScale, gridScale, 1};
            grid->node().localPosition = GridPosition();
        }
        _gameOverPlace = true;
    }
}

float ScreenPositioner::HeaderShare() const {
    const float safeHeight = CanvasSize().y * (_safeMax.y - _safeMin.y);
    return safeHeight > 0 ? HEADER_MARGIN * _topHeaderHeight / safeHeight : 0;
}

void ScreenPositioner::Position() {
    _laidOutFor = ScreenSize();
    _gameOverPlace = false;
    CalculateWorldSafeArea();
    _beside = false;
    CalculateGridScale(false);
    const float stacked = gridScale;
    if (BesideScale() > BESIDE_GAIN * stacked) {
        _beside = true;
        CalculateGridScale(false);
    }
    CalculateRatios();
    PositionGrid();
    PositionBarrierPoints();
    PositionTopHeader();
    PositionTutorialPanel();
    PositionGameOverPanel();
}

void ScreenPositioner::CalculateWorldSafeArea() {
    if (_screenSafeArea) {
        _safeMin = _screenSafeArea->Min;
        _safeMax = _screenSafeArea->Max;
    }
    const Vec2 size = WorldSize();
    worldSafeArea = {size.x * _safeMin.x - size.x / 2, size.y * _safeMin.y - size.y / 2,
                     size.x * (_safeMax.x - _safeMin.x), size.y * (_safeMax.y - _safeMin.y)};
    if (saveAreaImage) {
        const Rect n = WorldRectToAnchorRect(worldSafeArea);
        saveAreaImage->anchorMin = {n.x, n.y};
        saveAreaImage->anchorMax = {XMax(n), YMax(n)};
    }
}

Rect ScreenPositioner::WorldRectToAnchorRect(Rect r) const {
    const Vec2 size = WorldSize();
    return {(r.x + size.x / 2) / size.x, (r.y + size.y / 2) / size.y, r.width / size.x,
            r.height / size.y};
}

float ScreenPositioner::BesideScale() const {
    const Vec2 c = CanvasSize();
    if (!topHeader || c.y <= 0) {
        return 0;
    }
    const Rect& s = worldSafeArea;
    const float perCanvasUnit = WorldSize().y / c.y;
    const float side = (MIN_HEADER_WIDTH + BESIDE_GAP) * perCanvasUnit;
    const float byWidth = (WIDTH_SHARE * s.width - side) / GridWidth();
    const float byHeight = (1 - BESIDE_TOP_RATIO - MIN_BOTTOM_RATIO) * s.height / GridHeight();
    return std::max(0.0f, std::min(byWidth, byHeight));
}

void ScreenPositioner::CalculateGridScale(bool gameOver) {
    const Rect& s = worldSafeArea;
    if (_beside) {
        // The game-over panel stands beside the board too, so the board keeps its size.
        gridScale = BesideScale();
        gridRatio = gridScale * GridHeight() / s.height;
        return;
    }
    // At game over the panel takes the lower part, and half a cell stays free above the board.
    const float normalShare = std::min(
        NORMAL_HEIGHT_SHARE,
        1 - std::max(MIN_TOP_HEADER_RATIO, HeaderShare()) - MIN_BOTTOM_RATIO);
    const float available =
        gameOver ? (1 - gameOverPanelRatio) * s.height : normalShare * s.height;
    const float cells = gameOver ? GridHeight() + 0.5f : GridHeight();
    gridScale = std::min(WIDTH_SHARE * s.width / GridWidth(), available / cells);
    gridRatio = gridScale * cells / s.height;
}

void ScreenPositioner::CalculateRatios() {
    topHeaderRatio =
        _beside ? BESIDE_TOP_RATIO
                : std::max({(1 - gridRatio) * 0.5f, MIN_TOP_HEADER_RATIO, HeaderShare()});
    barrierPointsRatio = 1 - (topHeaderRatio + gridRatio);
}

Rect ScreenPositioner::GridRectBelowTop(float topGap) const {
    const Rect& s = worldSafeArea;
    const float width = GridWidth() * gridScale;
    const float height = GridHeight() * gridScale;
    float left = s.x + s.width / 2 - width / 2;
    if (_beside) {
        // The board and the header beside it are centred together.
        const float side = (MIN_HEADER_WIDTH + BESIDE_GAP) * WorldSize().y / CanvasSize().y;
        left = s.x + s.width / 2 - (width + side) / 2;
    }
    return {left, YMax(s) - topGap - height, width, height};
}

// The centre of cell (0, 0) sits half a cell inside the board's lower-left corner.
Vec3 ScreenPositioner::GridPosition() const {
    const Vec3 now = grid->node().localPosition;
    return {gridRect.x + gridScale / 2, gridRect.y + gridScale / 2, now.z};
}

void ScreenPositioner::PositionGrid() {
    gridRect = GridRectBelowTop(topHeaderRatio * worldSafeArea.height);
    _gridMove.Kill();
    _gridScale.Kill();
    engine::Node& node = grid->node();
    node.localScale = {gridScale, gridScale, 1};
    node.localPosition = GridPosition();
}

void ScreenPositioner::PositionBarrierPoints() {
    if (barrierPoints) {
        // Under the board: beside the header the board is off the screen's centre.
        const float x = _beside ? gridRect.x + gridRect.width / 2 : 0;
        barrierPoints->node().localPosition = {x, gridRect.y - BARRIER_POINTS_GAP, 0};
    }
}

void ScreenPositioner::PositionTopHeader() {
    if (!topHeader) {
        return;
    }
    const Vec2 c = CanvasSize();
    const Rect g = WorldRectToAnchorRect(gridRect);
    if (_beside) {
        // Right of the board, level with its top.
        const float left = c.x * XMax(g) + BESIDE_GAP;
        topHeader->SetOffsetMin({left, c.y * YMax(g) - _topHeaderHeight});
        topHeader->SetOffsetMax({left + MIN_HEADER_WIDTH, c.y * YMax(g)});
        return;
    }
    // As wide as the board, and on a wide screen, where the board is narrow, at least as wide
    // as its score and buttons need, centred over the board.
    const float boardWidth = c.x * g.width;
    const float width = std::max(boardWidth, std::min(MIN_HEADER_WIDTH, c.x));
    const float left = c.x * g.x - (width - boardWidth) / 2;
    topHeader->SetOffsetMin({left, c.y * YMax(g)});
    topHeader->SetOffsetMax({left + width, c.y * YMax(g) + _topHeaderHeight});
}

// 6.2 cells wide and 3 high, over the board's upper rows where the tutorial leaves room.
void ScreenPositioner::PositionTutorialPanel() {
    if (!tutorialPanel) {
        return;
    }
    const Rect world{gridRect.x - 0.1f * gridScale, YMax(gridRect) - 5.5f * gridScale,
                     6.2f * gridScale, 3 * gridScale};
    const Rect n = WorldRectToAnchorRect(world);
    const Vec2 c = CanvasSize();
    tutorialPanel->SetOffsetMin({c.x * n.x, c.y * n.y});
    tutorialPanel->SetOffsetMax({c.x * XMax(n), c.y * YMax(n)});
}

void ScreenPositioner::PositionGameOverPanel() {
    if (!gameOverPanel) {
        return;
    }
    const Vec2 c = CanvasSize();
    const Rect s = WorldRectToAnchorRect(worldSafeArea);
    if (_beside) {
        // Under the header, beside the board, with a margin above the safe area's bottom.
        const Rect g = WorldRectToAnchorRect(gridRect);
        const Vec2 size = gameOverPanel->Size();
        const float left = c.x * XMax(g) + BESIDE_GAP;
        const float room = c.y * YMax(g) - _topHeaderHeight - BESIDE_GAP - c.y * s.y - BESIDE_GAP;
        const float scale = std::min({1.0f, MIN_HEADER_WIDTH / size.x, room / size.y});
        gameOverPanel->anchoredPosition = {left + MIN_HEADER_WIDTH / 2 - c.x / 2,
                                           c.y * s.y + BESIDE_GAP};
        gameOverPanel->node().localScale = {scale, scale, 1};
        gameOverPanelRatio = size.y * scale / (c.y * (_safeMax.y - _safeMin.y));
        return;
    }
    gameOverPanel->anchoredPosition = {0, c.y * s.y};
    // On a short screen (a landscape window) the panel shrinks, about its bottom edge, to half
    // the safe height, so that the board above it stays large enough to read.
    const float safeHeight = c.y * (_safeMax.y - _safeMin.y);
    const float height = gameOverPanel->Size().y;
    const float scale = std::min(1.0f, MAX_GAME_OVER_PANEL_SHARE * safeHeight / height);
    gameOverPanel->node().localScale = {scale, scale, 1};
    gameOverPanelRatio = height * scale / safeHeight;
}

void ScreenPositioner::MoveGridToGameOverPosition() {
    _gameOverPlace = true;
    if (_beside) {
        return;  // the panel comes in beside the board
    }
    CalculateGridScale(true);
    gridRect = GridRectBelowTop(0.5f * gridScale);
    AnimateGrid();
}

void ScreenPositioner::MoveGridToNormalPosition() {
    _gameOverPlace = false;
    CalculateGridScale(false);
    gridRect = GridRectBelowTop(topHeaderRatio * worldSafeArea.height);
    AnimateGrid();
}

void ScreenPositioner::AnimateGrid() {
    engine::Node& node = grid->node();
    _gridMove.Kill();
    _gridScale.Kill();
    _gridMove = engine::DOLocalMove(node, GridPosition(), GRID_MOVE_SECONDS)
                    .SetEase(engine::Ease::InOutCubic);
    _gridScale = engine::DOScale(node, {gridScale, gridScale, 1}, GRID_MOVE_SECONDS)
                     .SetEase(engine::Ease::InOutCubic);
}

}  // namespace kolbrisk::game
