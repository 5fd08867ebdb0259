// Moves tiles down: the board's tiles into the gaps that merges left, and the waiting next tiles
// into the board, where a tile that finds no room is lost; a standing barrier makes them bounce
// in place instead. Gravity is per column.
#pragma once

#include <functional>
#include <vector>

#include "engine/Component.h"
#include "engine/Node.h"
#include "engine/Routine.h"
#include "engine/Tween.h"
#include "rules/DroppedTile.h"
#include "rules/TileArray.h"

namespace kolbrisk::game {
class Barrier;
}

namespace kolbrisk::rules {

class Grid;

class DropController : public engine::Component {
public:
    game::Barrier* barrier = nullptr;
    Grid* grid = nullptr;
    // The tiles moved by the latest drop, in the order they were found; read once the drop has
    // been waited for, so held as references that a cleared board empties.
    std::vector<engine::Ref<Tile>> droppedTiles;
    // Called with the delay in seconds when the drop sound and the block sound are due.
    std::function<void(float)> playDropTiles;
    std::function<void(float)> playBlock;

    std::vector<DroppedTile> FindDroppedTiles(bool nextTiles) const;
    static int GetEmptyDistance(const TileArray& tiles, int x, int y);
    engine::Tween DropTileByDistance(Tile& tile, int distance);

    engine::Routine DropPlayableTiles();
    engine::Routine DropNextTiles();
    engine::Routine DropAndBlockByBarrier();
    // Forgets the falls of a cancelled move; tiles still falling land as drawn.
    void CancelFalls();

private:
    engine::Routine WaitForFalls();
    std::vector<engine::Tween> _falls;
};

}  // namespace kolbrisk::rules
