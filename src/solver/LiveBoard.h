// Reads the live screen into the solver's plain records: the board's tiles in the grid's list
// order, and the screen's tile behind a tile of such a board.
#pragma once

#include "solver/SolverGrid.h"
#include "solver/SwapsFinder.h"

namespace kolbrisk::rules {
class Grid;
class Tile;
}  // namespace kolbrisk::rules

namespace kolbrisk::solver {

// Every tile of the grid's list, waiting next tiles included; entry i stands for GetTiles()[i].
SolverBoard ReadBoard(const rules::Grid& grid);

// The live tile behind a tile index of a board read from `grid`, valid while the board is as read.
rules::Tile* LiveTile(const rules::Grid& grid, int tile);

}  // namespace kolbrisk::solver
