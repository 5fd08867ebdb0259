// Turns the player's pointer into moves: a board tile is dragged along its row or column onto
// any other tile of that line and the move goes to the game's owner of the turn, which has the
// two tiles trade places here; without a target the tile slides back.
#pragma once

#include <functional>
#include <map>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Routine.h"
#include "engine/Tween.h"
#include "rules/TurnOwner.h"

namespace kolbrisk::rules {

class Grid;
class SwapGuide;
class Tile;

class MoveController : public engine::Component {
public:
    TurnOwner* turnOwner = nullptr;
    SwapGuide* tutorialController = nullptr;
    Grid* grid = nullptr;
    // True while something covers the board (a dialog, an advert): touches are ignored.
    std::function<bool()> playBlocked;
    // Told of every press, for the usage statistics' activity report.
    std::function<void()> onPlaying;

    // Whether the board takes no move; written only by the owner of the turn.
    bool blocked = false;

    void Update() override;

    void Pick();
    void Drag();
    void Drop();
    // Seconds the two tiles take to trade places after a release.
    static constexpr double SWAP_SECONDS = 0.25;

    // Plays a swap of two board tiles as a release over the target does: automatic play and
    // replays move through here.
    void Swap(Tile* tile1, Tile* tile2, double seconds = SWAP_SECONDS);
    // The two tiles trade places on screen, over `seconds`; the owner of the turn waits for it.
    engine::Routine SwapTiles(Tile* tile1, Tile* tile2, double seconds);
    // Drops a drag, a tile sliding back or a swap under way.
    void CancelMove();

    Tile* DraggedTile() const { return _draggedTile; }
    // Whether a tile released without a target is still sliding back.
    bool Returning() const { return _returning; }
    Tile* TargetTile() const { return _targetTile; }

private:
    engine::Vec2 ToWorld(engine::Vec2 screenPoint) const;
    engine::Vec2 PointerWorld() const;
    bool OnBoard(engine::Vec2 point) const;
    void RememberTilesOriginPos();
    engine::Vec3 Origin(const Tile& tile) const;
    engine::Routine ReturnTile(Tile* tile);
    void PlayMove(const Tile& tile1, const Tile& tile2, double seconds);
    void MoveToWorld(Tile& tile, engine::Vec3 world);

    Tile* _draggedTile = nullptr;
    Tile* _targetTile = nullptr;
    // A tile without a target slides back; the board waits for it.
    bool _returning = false;
    std::map<const Tile*, engine::Vec3> _tilesOriginPos;
};

}  // namespace kolbrisk::rules
