#include "rules/MergeController.h"

#include <algorithm>
#include <stdexcept>

#include "engine/Tweens.h"
#include "game/AdvanceController.h"
#include "game/GameController.h"
#include "game/ScoreController.h"
#include "rules/AnimationSpeed.h"
#include "rules/DropController.h"
#include "rules/Grid.h"
#include "rules/RaisedTileDesignator.h"
#include "rules/Tile.h"

namespace kolbrisk::rules {

using engine::Ease;

namespace {
Cell CellOf(const Tile& tile) { return {tile.X(), tile.Y()}; }

std::vector<engine::Ref<Tile>> Refs(const std::vector<Tile*>& tiles) {
    return {tiles.begin(), tiles.end()};
}

// A merge holds its tiles across its waits; only a board cleared under a running move can take
// one away, and that move must have been cancelled first.
void RequireAlive(const std::vector<engine::Ref<Tile>>& tiles) {
    for (const auto& tile : tiles) {
        if (!tile) {
            throw std::logic_error("A merging tile was destroyed under its merge");
        }
    }
}
}  // namespace

void MergeController::MergeAfterTilesSwapped(Tile* tile1, Tile* tile2) {
    _swappedTile1 = tile1;
    _swappedTile2 = tile2;
    _droppedTiles.clear();
    _move = StartRoutine(Merge());
}

void MergeController::CancelMove() {
    StopAllRoutines();
    _move = {};
    dropController->CancelFalls();
    _swappedTile1 = nullptr;
    _swappedTile2 = nullptr;
    _droppedTiles.clear();
    _lastRaisedTile = nullptr;
    _mergedSomething = false;
    _preferSwappedTilesInRaising = false;
    _counter = 0;
    mergedTiles.clear();
}

engine::Routine MergeController::Merge() {
    _preferSwappedTilesInRaising = true;
    co_await MergeAndDropPlayable();
    co_await scoreController->ApplyMergeScore();
    co_await dropController->DropNextTiles();
    _droppedTiles = dropController->droppedTiles;
    const auto& tiles = grid->GetTiles();
    if (std::any_of(tiles.begin(), tiles.end(), [](const Tile* t) { return t->lost; })) {
        gameController->EndTurn(true);
        co_return;
    }
    co_await MergeAndDropPlayable();
    co_await scoreController->ApplyMergeScore();
    gameController->EndTurn(false);
}

engine::Routine MergeController::MergeAndDropPlayable() {
    mergedTiles.clear();
    advanceController->removedTiles.reset();
    _counter = 0;
    for (;;) {
        _mergedSomething = false;
        co_await MergeAllGroups();
        if (!_mergedSomething) {
            _lastRaisedTile = nullptr;
            gameController->FinishedMergeAndDropPlayable();
            co_return;
        }
        co_await dropController->DropPlayableTiles();
        _preferSwappedTilesInRaising = false;
        _droppedTiles = dropController->droppedTiles;
    }
}

// Only the first group merges before the board is searched again: a merge changes the board.
engine::Routine MergeController::MergeAllGroups() {
    for (;;) {
        const std::vector<Group>& groups = matchFinder->Find(grid->GetTileArray());
        if (groups.empty()) {
            co_return;
        }
        _mergedSomething = true;
        co_await MergeGroup(groups.front(), _counter);
        _counter += 1;
    }
}

engine::Routine MergeController::MergeGroup(Group group, int order) {
    const double s = AnimationSpeed::Speed();
    const std::vector<engine::Ref<Tile>> tiles = Refs(group);
    for (Tile* tile : group) {
        tile->Glow();
    }
    co_await engine::WaitForSeconds{0.25 / s};
    RequireAlive(tiles);

    const int size = static_cast<int>(group.size());
    const int number = group.front()->number;
    if (playMerge) {
        playMerge(order);
    }
    scoreController->AddMerge(size * number, 1);

    const engine::Ref<Tile> raised = GetRaisedTile(group);
    _lastRaisedTile = raised;
    std::vector<Tile*> rest;
    for (Tile* tile : group) {
        if (tile != raised.get()) {
            rest.push_back(tile);
        }
    }
    // The raised tile comes one unit toward the viewer so the others pass behind it.
    raised->node().localPosition.z -= 1;
    const engine::Vec3 target = raised->node().localPosition;
    for (Tile* tile : rest) {
        engine::DOLocalMove(tile->node(), {target.x, target.y, tile->node().localPosition.z},
                            0.25 / s)
            .SetEase(Ease::OutExpo);
    }
    co_await engine::WaitForSeconds{0.25 / s};
    RequireAlive(tiles);

    grid->RemoveTiles(rest);
    raised->UpdateNumber(number + 1);
    raised->node().localPosition.z += 1;

    co_await advanceController->TileRaised(raised.get());
    mergedTiles.emplace_back(size, number);
}

// The last raised tile comes before the swapped tiles: a chain going on from the tile just
// raised raises it again, unless the new group is a crossing.
Tile* MergeController::GetRaisedTile(const Group& tiles) {
    _groupCells.clear();
    _preferredCells.clear();
    _fallenCells.clear();
    for (const Tile* tile : tiles) {
        _groupCells.push_back(CellOf(*tile));
    }
    if (Tile* last = _lastRaisedTile.get()) {
        _preferredCells.push_back(CellOf(*last));
    }
    if (_preferSwappedTilesInRaising) {
        if (Tile* t = _swappedTile1.get()) {
            _preferredCells.push_back(CellOf(*t));
        }
        if (Tile* t = _swappedTile2.get()) {
            _preferredCells.push_back(CellOf(*t));
        }
    }
    for (const auto& dropped : _droppedTiles) {
        if (Tile* t = dropped.get()) {
            _fallenCells.push_back(CellOf(*t));
        }
    }
    const Cell chosen = raisedTileDesignator->Designate(_groupCells, _preferredCells, _fallenCells);
    for (Tile* tile : tiles) {
        if (CellOf(*tile) == chosen) {
            return tile;
        }
    }
    return tiles.front();
}

}  // namespace kolbrisk::rules
