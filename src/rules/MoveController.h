// Turns the player's pointer into moves: a board tile is dragged along its row or column onto
// any other tile of that line, the two exchange cells and the move's rules run; without a
// target the tile slides back. Every move is recorded as the two cells' indices.
#pragma once

#include <functional>
#include <map>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Routine.h"
#include "engine/Tween.h"

namespace kolbrisk::game {
class GameController;
}

namespace kolbrisk::rules {

class Grid;
class MergeController;
class SwapGuide;
class Tile;

class MoveController : public engine::Component {
public:
    game::GameController* gameController = nullptr;
    MergeController* mergeController = nullptr;
    SwapGuide* tutorialController = nullptr;
    Grid* grid = nullptr;
    // True while something covers the board (a dialog, an advert): touches are ignored.
    std::function<bool()> playBlocked;
    // Told of every press, for the usage statistics' activity report.
    std::function<void()> onPlaying;

    bool blocked = false;

    void Update() override;

    void Pick();
    void Drag();
    void Drop();
    void CreateNewTurnData(const Tile& tile1, const Tile& tile2);
    // Seconds the two tiles take to trade places after a release.
    static constexpr double SWAP_SECONDS = 0.25;

    // Plays a swap of two board tiles as a release over the target does: automatic play and
    // replays move through here. The handle ends once the move is handed to the merge logic.
    engine::RoutineHandle Swap(Tile* tile1, Tile* tile2, double seconds = SWAP_SECONDS);
    // Drops a drag, a tile sliding back or a swap under way, and keeps the board blocked until
    // the next turn opens it.
    void CancelMove();

    Tile* DraggedTile() const { return _draggedTile; }
    Tile* TargetTile() const { return _targetTile; }

private:
    engine::Vec2 PointerWorld() const;
    void RememberTilesOriginPos();
    engine::Vec3 Origin(const Tile& tile) const;
    engine::Routine ReturnTile(Tile* tile);
    engine::Routine SwapTiles(Tile* tile1, Tile* tile2, double seconds);
    void MoveToWorld(Tile& tile, engine::Vec3 world);

    Tile* _draggedTile = nullptr;
    Tile* _targetTile = nullptr;
    std::map<const Tile*, engine::Vec3> _tilesOriginPos;
};

}  // namespace kolbrisk::rules
