// One tile of the solver's copy of the board: the live values a simulation changes, the values it
// was built with, and which live tile it stands for.
#pragma once

#include "core/Cell.h"

namespace kolbrisk::solver {

// A tile of the live board as the solver copies it: its cell (already truncated to whole numbers),
// its number and whether it waits in a next-tile row.
struct BoardTile {
    int x = 0;
    int y = 0;
    int number = 0;
    bool nextTile = false;
};

class SolverTile {
public:
    // `tile` is the index of the live tile in the board's tile list.
    SolverTile(int tile, const BoardTile& source);

    // Puts number, position and flag back to the values of construction.
    void Reset() {
        number = _numberCpy;
        position = _positionCpy;
        nextTile = _nextTileCpy;
    }

    int Tile;  // the live tile this copy stands for; a simulation never changes it
    int number;
    bool nextTile;
    core::Cell position;

private:
    int _numberCpy;
    core::Cell _positionCpy;
    bool _nextTileCpy;
};

}  // namespace kolbrisk::solver
