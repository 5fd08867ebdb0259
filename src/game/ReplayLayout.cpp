// The board's placement in world units from the interface's edges in canvas units: both share
// the screen's height, so a canvas height converts to world units by H / CH.
#include "game/ReplayLayout.h"

#include <algorithm>

#include "engine/Camera.h"
#include "engine/Node.h"
#include "engine/RectTransform.h"
#include "engine/World.h"
#include "rules/Grid.h"

namespace kolbrisk::game {

namespace {

// Of the screen's width and height the board may take at most this share, as in play.
constexpr float BOARD_SHARE = 0.95f;
// Where the header and the controls stand from their edges (canvas units).
constexpr float HEADER_FROM_TOP = 30;
constexpr float CONTROLS_FROM_BOTTOM = 40;

void PlaceAt(engine::RectTransform& rect, engine::Vec2 corner, engine::Vec2 position) {
    rect.anchorMin = corner;
    rect.anchorMax = corner;
    rect.pivot = corner;
    rect.anchoredPosition = position;
}

}  // namespace

void ReplayLayout::Update() {
    const engine::Camera& camera = world().camera();
    if (_fittedFor != std::pair{camera.screenWidth, camera.screenHeight}) {
        Fit();
    }
}

void ReplayLayout::Fit() {
    if (!grid || !canvas || !header || !controls) {
        return;
    }
    const engine::Camera& camera = world().camera();
    _fittedFor = {camera.screenWidth, camera.screenHeight};
    const float worldHeight = 2 * camera.halfHeight;
    const float worldWidth = worldHeight * camera.Aspect();
    const engine::Rect bounds = canvas->Bounds();
    if (bounds.width <= 0 || bounds.height <= 0) {
        return;
    }
    const float toWorld = worldHeight / bounds.height;
    const float cellsWide = static_cast<float>(grid->width);
    const float cellsHigh =
        static_cast<float>(grid->height + grid->nextTilesHeight) + grid->nextTilesGap;
    const engine::Vec2 headerSize = header->sizeDelta;
    const engine::Vec2 controlsSize = controls->sizeDelta;
    const float widest = std::max(headerSize.x, controlsSize.x);

    // Upright: the board between the header and the controls, which shrink on a screen
    // narrower than they are (a tall phone) rather than run off its sides.
    const float shrink = std::min(1.0f, (bounds.width - 2 * MARGIN) / widest);
    const float bandTop = bounds.height - HEADER_FROM_TOP - shrink * headerSize.y - MARGIN;
    const float bandBottom = CONTROLS_FROM_BOTTOM + shrink * controlsSize.y + MARGIN;
    const float stacked = std::min(BOARD_SHARE * worldWidth / cellsWide,
                                   std::max(0.0f, bandTop - bandBottom) * toWorld / cellsHigh);
    // Beside: the header above the controls in a column at the right, when they fit one above
    // the other, and the board in the rest of the width.
    const float column = widest + 2 * MARGIN;
    const bool columnFits = HEADER_FROM_TOP + headerSize.y + MARGIN + controlsSize.y +
                                CONTROLS_FROM_BOTTOM <= bounds.height;
    const float besideWidth = std::max(0.0f, bounds.width - column - MARGIN) * toWorld;
    const float beside = std::min(BOARD_SHARE * worldHeight / cellsHigh, besideWidth / cellsWide);
    _beside = columnFits && beside > stacked;

    engine::Vec2 centre;
    const float controlScale = _beside ? 1 : shrink;
    header->node().localScale = {controlScale, controlScale, 1};
    controls->node().localScale = {controlScale, controlScale, 1};
    if (_beside) {
        _scale = beside;
        PlaceAt(*header, {1, 1}, {-MARGIN, -HEADER_FROM_TOP});
        PlaceAt(*controls, {1, 0}, {-MARGIN, CONTROLS_FROM_BOTTOM});
        const float centreX = (bounds.width - column) / 2;  // canvas units from the left
        centre = {(centreX - bounds.width / 2) * toWorld, 0};
    } else {
        _scale = stacked;
        PlaceAt(*header, {0.5f, 1}, {0, -HEADER_FROM_TOP});
        PlaceAt(*controls, {0.5f, 0}, {0, CONTROLS_FROM_BOTTOM});
        centre = {0, ((bandTop + bandBottom) / 2 - bounds.height / 2) * toWorld};
    }
    engine::Node& board = grid->node();
    board.localScale = {_scale, _scale, 1};
    // The centre of cell (0, 0) half a cell inside the board's lower-left corner.
    board.localPosition = {centre.x - (cellsWide - 1) * _scale / 2,
                           centre.y - (cellsHigh - 1) * _scale / 2, board.localPosition.z};
    if (overBoard) {
        overBoard->localPosition = {centre.x, centre.y, overBoard->localPosition.z};
    }
}

}  // namespace kolbrisk::game
