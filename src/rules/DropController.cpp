#include "rules/DropController.h"

#include <algorithm>

#include "engine/Node.h"
#include "engine/Tweens.h"
#include "game/Barrier.h"
#include "rules/AnimationSpeed.h"
#include "rules/Grid.h"

namespace kolbrisk::rules {

using engine::Ease;

std::vector<DroppedTile> DropController::FindDroppedTiles(bool nextTiles) const {
    TileArray snapshot = grid->GetTileArray();
    std::vector<DroppedTile> result;
    for (int y = 0; y < grid->height + grid->nextTilesHeight; ++y) {
        for (int x = 0; x < grid->width; ++x) {
            Tile* tile = snapshot.Get(x, y);
            if (!tile || tile->nextTile != nextTiles) {
                continue;  // skipped tiles still block the cells they stand on
            }
            const int distance = GetEmptyDistance(snapshot, x, y);
            if (distance != 0 || nextTiles) {
                result.push_back({tile, distance});
                snapshot.Set(x, y, nullptr);
                snapshot.Set(x, y - distance, tile);
            }
        }
    }
    return result;
}

int DropController::GetEmptyDistance(const TileArray& tiles, int x, int y) {
    int distance = 0;
    for (int below = y - 1; below >= 0 && !tiles.Get(x, below); --below) {
        ++distance;
    }
    return distance;
}

// The cell changes at once; the fall is drawn as an accelerating start, a linear run through
// the cells, and a soft landing.
engine::Tween DropController::DropTileByDistance(Tile& tile, int distance) {
    const double s = AnimationSpeed::Speed();
    tile.position = {tile.position.x, tile.position.y - static_cast<float>(distance)};
    engine::Node& node = tile.node();
    const float c = node.localPosition.y;
    const float d = c - grid->CalculateLocalPosition(tile).y;
    engine::Sequence fall = engine::NewSequence();
    fall.Append(engine::DOLocalMoveY(node, c - 0.5f, 0.25 / s).SetEase(Ease::InExpo));
    if (d > 1) {
        fall.Append(engine::DOLocalMoveY(node, c - (d - 0.5f), (d - 1) * 0.1 / s)
                        .SetEase(Ease::Linear));
    }
    fall.Append(engine::DOLocalMoveY(node, c - d, 0.25 / s).SetEase(Ease::OutExpo));
    return fall;
}

engine::Routine DropController::WaitForFalls() {
    co_await engine::WaitUntil{[this] {
        return std::none_of(_falls.begin(), _falls.end(),
                            [](const engine::Tween& t) { return t.IsActiveAndPlaying(); });
    }};
    _falls.clear();
}

void DropController::CancelFalls() {
    _falls.clear();
    droppedTiles.clear();
}

engine::Routine DropController::DropPlayableTiles() {
    std::vector<DroppedTile> found = FindDroppedTiles(false);
    droppedTiles.clear();
    for (const DroppedTile& d : found) {
        droppedTiles.push_back(d.tile);
    }
    if (found.empty()) {
        co_return;
    }
    for (const DroppedTile& d : found) {
        _falls.push_back(DropTileByDistance(*d.tile, d.Distance));
    }
    co_await WaitForFalls();
}

engine::Routine DropController::DropNextTiles() {
    droppedTiles.clear();
    if (barrier && barrier->barriers >= 1) {
        co_await DropAndBlockByBarrier();
        co_return;
    }
    std::vector<DroppedTile> found = FindDroppedTiles(true);
    if (found.empty()) {
        co_return;
    }
    if (playDropTiles) {
        playDropTiles(0.15f);
    }
    for (const DroppedTile& d : found) {
        d.tile->nextTile = false;
        _falls.push_back(DropTileByDistance(*d.tile, d.Distance));
        droppedTiles.push_back(d.tile);
        if (d.tile->Y() >= grid->height) {
            d.tile->lost = true;
        }
    }
    co_await WaitForFalls();
}

engine::Routine DropController::DropAndBlockByBarrier() {
    const double s = AnimationSpeed::Speed();
    for (Tile* tile : grid->GetTiles()) {
        if (!tile->nextTile) {
            continue;
        }
        engine::Node& node = tile->node();
        const float y = node.localPosition.y;
        engine::Sequence bounce = engine::NewSequence();
        bounce.Append(engine::DOLocalMoveY(node, y - grid->nextTilesGap / 2, 0.25 / s)
                          .SetEase(Ease::InExpo))
            .Append(engine::DOLocalMoveY(node, y, 0.25 / s).SetEase(Ease::OutExpo));
        _falls.push_back(bounce);
    }
    if (playBlock) {
        playBlock(0.25f);
    }
    co_await WaitForFalls();
    barrier->UseBarrier();
}

}  // namespace kolbrisk::rules
