// The copy from the live game into the solver's records; cells are truncated toward zero.
#include "solver/LiveBoard.h"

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

rules::Tile* LiveTile(const rules::Grid& grid, int tile) {
    const auto& tiles = grid.GetTiles();
    return tile >= 0 && static_cast<size_t>(tile) < tiles.size() ? tiles[tile] : nullptr;
}

}  // namespace kolbrisk::solver
