// Reads the live game into the solver's plain records: the board's tiles in the grid's list
// order, and the barrier, combo-point and advance values that one turn's simulation needs.
#pragma once

#include "solver/SolverGrid.h"
#include "solver/SwapsFinder.h"

namespace kolbrisk::rules {
class Grid;
class Tile;
}  // namespace kolbrisk::rules

namespace kolbrisk::game {
class AdvanceController;
class Barrier;
class BarrierPoints;
}  // namespace kolbrisk::game

namespace kolbrisk::solver {

// Every tile of the grid's list, waiting next tiles included; entry i stands for GetTiles()[i].
SolverBoard ReadBoard(const rules::Grid& grid);

TurnState ReadTurnState(const game::Barrier& barrier, const game::BarrierPoints& barrierPoints,
                        const game::AdvanceController& advanceController);

// The live tile behind a tile index of a board read from `grid`, valid while the board is as read.
rules::Tile* LiveTile(const rules::Grid& grid, int tile);

}  // namespace kolbrisk::solver
