#include "rules/DropController.h"

#include <algorithm>

#include "engine/Node.h"
#include "engine/Tweens.h"
#include "rules/AnimationSpeed.h"
#include "rules/Grid.h"

namespace kolbrisk::rules {

using engine::Ease;

int DropController::RowsFallen(const core::TurnEvent& fall) const {
    return fall.from / grid->width - fall.to / grid->width;
}

// The cell changes at once; the fall is drawn as an accelerating start, a linear run through
// the cells, and a soft landing.
engine::Tween DropController::DropTileByDistance(Tile& tile, int distance) {
    const double s = AnimationSpeed::Of(animationSpeed);
    tile.position = {tile.position.x, tile.position.y - static_cast<float>(distance)};
    engine::Node& node = tile.node();
    const float c = node.localPosition.y;
    // Taken from the drawn position, so it can exceed the rows fallen. A waiting tile drawn at 7.5
    // that falls 2 rows lands at 5: d is 2.5, with stops at 7, 5.5 and 5.
    const float d = c - grid->CalculateLocalPosition(tile).y;
    engine::Sequence fall = engine::NewSequence();
    fall.Append(engine::DOLocalMoveY(node, c - 0.5f, 0.25 / s).SetEase(Ease::InExpo));
    // The first and last parts cover half a unit each, so a fall of one row has no linear part.
    if (d > 1) {
        fall.Append(engine::DOLocalMoveY(node, c - (d - 0.5f), (d - 1) * 0.1 / s)
                        .SetEase(Ease::Linear));
    }
    fall.Append(engine::DOLocalMoveY(node, c - d, 0.25 / s).SetEase(Ease::OutExpo));
    return fall;
}

engine::Routine DropController::WaitForFalls() {
    co_await engine::WaitUntil{[this] {
        // An empty list also ends the wait, so CancelFalls releases a routine that is still
        // waiting here.
        return std::none_of(_falls.begin(), _falls.end(),
                            [](const engine::Tween& t) { return t.IsActiveAndPlaying(); });
    }};
    _falls.clear();
}

void DropController::CancelFalls() {
    _falls.clear();
}

engine::Routine DropController::DropPlayableTiles(std::span<const core::TurnEvent> falls) {
    if (falls.empty()) {
        co_return;
    }
    for (const core::TurnEvent& fall : falls) {
        if (Tile* tile = grid->FindTile(fall.tile)) {
            _falls.push_back(DropTileByDistance(*tile, RowsFallen(fall)));
        }
    }
    co_await WaitForFalls();
}

engine::Routine DropController::DropNextTiles(std::span<const core::TurnEvent> drops) {
    if (drops.empty()) {
        co_return;
    }
    if (playDropTiles) {
        playDropTiles(0.15f);
    }
    Tile* last = nullptr;
    for (const core::TurnEvent& drop : drops) {
        if (drop.type == core::TurnEventType::Lost) {
            if (last) {
                last->lost = true;
            }
            continue;
        }
        last = grid->FindTile(drop.tile);
        if (last) {
            last->nextTile = false;
            _falls.push_back(DropTileByDistance(*last, RowsFallen(drop)));
        }
    }
    co_await WaitForFalls();
}

engine::Routine DropController::DropAndBlockByBarrier(int barriersLeft) {
    const double s = AnimationSpeed::Of(animationSpeed);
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
    if (onBlocked) {
        onBlocked(barriersLeft);
    }
}

}  // namespace kolbrisk::rules
