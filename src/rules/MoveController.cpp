#include "rules/MoveController.h"

#include <cmath>
#include <stdexcept>

#include "engine/Input.h"
#include "engine/Node.h"
#include "engine/Tweens.h"
#include "engine/World.h"
#include "rules/Grid.h"
#include "rules/SwapGuide.h"
#include "rules/Tile.h"

namespace kolbrisk::rules {

using engine::Ease;
using engine::Vec3;

namespace {
// A moving tile is held across the slide; only a board cleared under a running move can take it
// away, and that move must have been cancelled first.
void RequireAlive(const engine::Ref<Tile>& tile) {
    if (!tile) {
        throw std::logic_error("A moving tile was destroyed under its move");
    }
}
}  // namespace

// The press picks the tile under the point pressed, even when the pointer has moved on within
// the same frame; that frame also runs the drag, and a release in it drags to the release point
// and drops at once.
void MoveController::Update() {
    if (_returning || (playBlocked && playBlocked())) {
        return;
    }
    const engine::Input& input = world().input();
    if (blocked) {
        // While a turn is shown, a press on the board asks for the settled board at once.
        if (input.PointerPressed() && turnOwner && OnBoard(ToWorld(input.PointerPressPosition()))) {
            turnOwner->SkipPlayback();
        }
        return;
    }
    if (input.PointerPressed()) {
        Pick();
    }
    if (input.PointerHeld() || input.PointerReleased()) {
        Drag();
    }
    if (input.PointerReleased()) {
        Drop();
    }
}

bool MoveController::OnBoard(engine::Vec2 point) const {
    const Vec3 local = grid->node().InverseTransformPoint({point.x, point.y, 0});
    // Cells reach half a unit around whole coordinates: a width of 6 covers -0.5 up to, but not
    // including, 5.5. The waiting rows and their gap count as board here.
    const float top = static_cast<float>(grid->height + grid->nextTilesHeight) + grid->nextTilesGap;
    return local.x >= -0.5f && local.x < static_cast<float>(grid->width) - 0.5f &&
           local.y >= -0.5f && local.y < top - 0.5f;
}

engine::Vec2 MoveController::ToWorld(engine::Vec2 screenPoint) const {
    return world().camera().ScreenToWorld(screenPoint);
}

engine::Vec2 MoveController::PointerWorld() const {
    return ToWorld(world().input().PointerPosition());
}

void MoveController::Pick() {
    if (_draggedTile) {
        return;
    }
    if (onPlaying) {
        onPlaying();
    }
    if (turnOwner) {
        turnOwner->Playing();
    }
    Tile* tile = grid->GetTileAtWorldPosition(ToWorld(world().input().PointerPressPosition()));
    if (!tile || tile->nextTile || (tutorialController && !tutorialController->CanDragTile(*tile))) {
        return;
    }
    RememberTilesOriginPos();
    _draggedTile = tile;
    _targetTile = nullptr;
    tile->Select();
    if (tutorialController) {
        tutorialController->DraggingTile();
    }
}

void MoveController::RememberTilesOriginPos() {
    _tilesOriginPos.clear();
    for (const Tile* tile : grid->GetTiles()) {
        _tilesOriginPos[tile] = tile->node().WorldPosition();
    }
}

// A tile missing from the record, such as one created since, counts as being where it is now.
Vec3 MoveController::Origin(const Tile& tile) const {
    auto it = _tilesOriginPos.find(&tile);
    return it != _tilesOriginPos.end() ? it->second : tile.node().WorldPosition();
}

void MoveController::MoveToWorld(Tile& tile, Vec3 worldPoint) {
    tile.node().SetWorldPosition(worldPoint);
}

void MoveController::Drag() {
    if (!_draggedTile) {
        return;
    }
    // The axis is chosen anew on every call from the distance to the origin. From (1, 1) with the
    // pointer at (3.2, 1.9), 2.2 beats 0.9, so the tile goes to (3.2, 1) and stays in its row.
    const Vec3 o = Origin(*_draggedTile);
    const engine::Vec2 p = PointerWorld();
    // Equal distances count as horizontal.
    const bool vertical = std::fabs(o.y - p.y) > std::fabs(o.x - p.x);
    const Vec3 at = vertical ? Vec3{o.x, p.y, o.z - 1} : Vec3{p.x, o.y, o.z - 1};
    MoveToWorld(*_draggedTile, at);

    // The lookup uses the tile's place on its line, not the pointer's, so a tile off that line
    // cannot become the target.
    Tile* candidate = grid->GetTileAtWorldPosition({at.x, at.y});
    if (candidate == _draggedTile || (candidate && candidate->nextTile) ||
        (candidate && tutorialController && !tutorialController->CanSwapWith(*candidate))) {
        candidate = nullptr;
    }
    if (candidate == _targetTile) {
        return;
    }
    Tile* preview = grid->GetPreviewTile();
    if (candidate) {
        preview->UpdateNumber(candidate->number);
        // The preview stands on the dragged tile's origin with the target's number, showing what
        // that cell will hold after the swap.
        preview->node().SetWorldPosition(o);
        grid->ShowPreviewTile();
    } else {
        grid->HidePreviewTile();
    }
    _targetTile = candidate;
}

void MoveController::Drop() {
    if (!_draggedTile) {
        return;
    }
    grid->HidePreviewTile();
    _draggedTile->Unselect();
    if (_targetTile) {
        PlayMove(*_draggedTile, *_targetTile, SWAP_SECONDS);
    } else {
        // Set before the routine starts, because ReturnTile clears it when it ends.
        _returning = true;
        StartRoutine(ReturnTile(_draggedTile));
    }
    _draggedTile = nullptr;
    _targetTile = nullptr;
}

void MoveController::Swap(Tile* tile1, Tile* tile2, double seconds) {
    // No pick has recorded the positions here, and SwapTiles reads them.
    RememberTilesOriginPos();
    PlayMove(*tile1, *tile2, seconds);
}

void MoveController::PlayMove(const Tile& tile1, const Tile& tile2, double seconds) {
    const auto index = [this](const Tile& t) { return turnOwner->CellIndex(t.X(), t.Y()); };
    turnOwner->PlayMove(index(tile1), index(tile2), seconds);
}

void MoveController::CancelMove() {
    StopAllRoutines();
    if (_draggedTile) {
        _draggedTile->Unselect();
    }
    grid->HidePreviewTile();
    _draggedTile = nullptr;
    _targetTile = nullptr;
    _tilesOriginPos.clear();
    // A stopped ReturnTile never reaches its own reset, and Update would then ignore the pointer
    // for good.
    _returning = false;
}

// Slide times are the player's own and are not sped up for automatic play.
engine::Routine MoveController::ReturnTile(Tile* returned) {
    const engine::Ref<Tile> tile(returned);
    const Vec3 origin = Origin(*tile);
    engine::Node& node = tile->node();
    // Origins are world points while the tween works in the parent's space. The slide stays one
    // unit nearer the viewer, and the final placement takes the tile back to its resting depth.
    const Vec3 target = node.Parent()->InverseTransformPoint({origin.x, origin.y, origin.z - 1});
    co_await engine::DOLocalMove(node, target, 0.25).SetEase(Ease::OutExpo);
    RequireAlive(tile);
    node.localPosition = grid->CalculateLocalPosition(*tile);
    _returning = false;
    if (tutorialController) {
        tutorialController->ReturnedTile();
    }
}

engine::Routine MoveController::SwapTiles(Tile* swapped1, Tile* swapped2, double seconds) {
    const engine::Ref<Tile> tile1(swapped1);
    const engine::Ref<Tile> tile2(swapped2);
    engine::Node& n1 = tile1->node();
    engine::Node& n2 = tile2->node();
    const Vec3 o1 = Origin(*tile1);
    const Vec3 o2 = Origin(*tile2);
    // Different depths let the first tile pass over the second; the tweens keep these depths
    // throughout.
    n1.localPosition.z = -2;
    n2.localPosition.z = -1;
    // Each tile heads for the other's recorded origin, since the first may start from wherever the
    // drag left it.
    const Vec3 t1 = n1.Parent()->InverseTransformPoint(o2);
    const Vec3 t2 = n2.Parent()->InverseTransformPoint(o1);
    engine::Tween m1 = engine::DOLocalMove(n1, {t1.x, t1.y, -2}, seconds).SetEase(Ease::OutExpo);
    engine::Tween m2 = engine::DOLocalMove(n2, {t2.x, t2.y, -1}, seconds).SetEase(Ease::OutExpo);
    engine::WaitUntil moved{
        [m1, m2] { return !m1.IsActiveAndPlaying() && !m2.IsActiveAndPlaying(); }};
    co_await moved;
    RequireAlive(tile1);
    RequireAlive(tile2);
    // Both tiles report their old cells until the slide is over. The trade comes before the final
    // placements, which are worked out from each tile.
    std::swap(tile1->position, tile2->position);
    n1.localPosition = grid->CalculateLocalPosition(*tile1);
    n2.localPosition = grid->CalculateLocalPosition(*tile2);
    if (tutorialController) {
        tutorialController->SwappedTile();
    }
}

}  // namespace kolbrisk::rules
