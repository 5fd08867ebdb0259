// The copy from the live game into the solver's records; cells are truncated toward zero.
#include "solver/LiveBoard.h"

#include "game/AdvanceController.h"
#include "game/Barrier.h"
#include "game/BarrierPoints.h"
#include "rules/Grid.h"

namespace kolbrisk::solver {

SolverBoard ReadBoard(const rules::Grid& grid) {
    SolverBoard board{grid.width, grid.height, grid.nextTilesHeight, {}};
    board.tiles.reserve(grid.GetTiles().size());
    for (const rules::Tile* tile : grid.GetTiles()) {
        board.tiles.push_back({tile->X(), tile->Y(), tile->number, tile->nextTile});
    }
    return board;
}

TurnState ReadTurnState(const game::Barrier& barrier, const game::BarrierPoints& barrierPoints,
                        const game::AdvanceController& advanceController) {
    return {.barriers = barrier.barriers,
            .filledPoints = barrierPoints.filledPoints,
            .points = barrierPoints.points,
            .nextAdvanceAt = advanceController.nextAdvanceAt,
            .nextRemoveNumber = advanceController.nextRemoveNumber};
}

rules::Tile* LiveTile(const rules::Grid& grid, int tile) {
    const auto& tiles = grid.GetTiles();
    return tile >= 0 && static_cast<size_t>(tile) < tiles.size() ? tiles[tile] : nullptr;
}

}  // namespace kolbrisk::solver
