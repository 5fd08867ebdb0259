// The solver tile's copy and restore of its construction values.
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

void SolverTile::Reset() {
    number = _numberCpy;
    position = _positionCpy;
    nextTile = _nextTileCpy;
}

}  // namespace kolbrisk::solver
