// A board cell as whole numbers: x is the column from the left, y the row from the bottom.
// Shared by the rules and the solver, which both reason about cells rather than tiles.
#pragma once

namespace kolbrisk::core {

struct Cell {
    int x = 0;
    int y = 0;

    friend bool operator==(Cell, Cell) = default;
};

}  // namespace kolbrisk::core
