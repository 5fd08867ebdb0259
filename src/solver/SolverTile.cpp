// The solver tile's copy of a live tile's values.
#include "solver/SolverTile.h"

namespace kolbrisk::solver {

SolverTile::SolverTile(int tile, const BoardTile& source)
    : Tile(tile),
      number(source.number),
      nextTile(source.nextTile),
      position{source.x, source.y},
      _numberCpy(source.number),
      _positionCpy{source.x, source.y},
      _nextTileCpy(source.nextTile) {}

}  // namespace kolbrisk::solver
