// Shows tiles moving down: the board's tiles into the gaps that merges left, and the waiting
// next tiles into the board, where a tile that found no room is marked lost; a standing barrier
// makes them bounce in place instead. Where each tile lands comes from the turn's events.
#pragma once

#include <functional>
#include <span>
#include <vector>

#include "core/TurnEvents.h"
#include "engine/Component.h"
#include "engine/Node.h"
#include "engine/Routine.h"
#include "engine/Tween.h"

namespace kolbrisk::game {
class Barrier;
}

namespace kolbrisk::rules {

class AnimationSpeed;
class Grid;
class Tile;

class DropController : public engine::Component {
public:
    game::Barrier* barrier = nullptr;
    Grid* grid = nullptr;
    const AnimationSpeed* animationSpeed = nullptr;
    // Called with the delay in seconds when the drop sound and the block sound are due.
    std::function<void(float)> playDropTiles;
    std::function<void(float)> playBlock;

    engine::Tween DropTileByDistance(Tile& tile, int distance);

    // The board's falls of one settling round: Fall events.
    engine::Routine DropPlayableTiles(std::span<const core::TurnEvent> falls);
    // The waiting tiles' drop: NextTileFall events, each followed by Lost when it found no room.
    engine::Routine DropNextTiles(std::span<const core::TurnEvent> drops);
    // A barrier kept the waiting tiles up; `barriersLeft` stand afterwards.
    engine::Routine DropAndBlockByBarrier(int barriersLeft);
    // Forgets the falls of a cancelled move; tiles still falling land as drawn.
    void CancelFalls();

private:
    int RowsFallen(const core::TurnEvent& fall) const;
    engine::Routine WaitForFalls();
    std::vector<engine::Tween> _falls;
};

}  // namespace kolbrisk::rules
