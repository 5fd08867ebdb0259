#include "game/LostTileMarker.h"

#include "engine/Node.h"
#include "rules/Grid.h"
#include "rules/Tile.h"

namespace kolbrisk::game {

namespace {

// Between the cell backgrounds and the tiles, as the hint's frames.
constexpr float FRAME_DEPTH = 0.25f;

}  // namespace

void LostTileMarker::Awake() {
    if (frame) {
        frame->SetActive(false);
    }
}

// The view only reads the board: the tile's flag was set by the drop.
void LostTileMarker::Update() {
    if (!frame || !grid || !gameOver) {
        return;
    }
    if (!gameOver()) {
        if (_marked) {
            frame->SetActive(false);
            _marked = false;
        }
        return;
    }
    if (_marked) {
        return;
    }
    for (const rules::Tile* tile : grid->GetTiles()) {
        if (tile->lost) {
            const engine::Vec3 at = grid->CalculateLocalPosition(*tile);
            frame->localPosition = {at.x, at.y, FRAME_DEPTH};
            frame->SetActive(true);
            _marked = true;
            return;
        }
    }
}

}  // namespace kolbrisk::game
