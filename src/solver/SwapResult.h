// What one candidate swap would do over the whole turn, as the swap evaluation simulated it; the
// strategies choose among these.
#pragma once

#include <string>
#include <vector>

namespace kolbrisk::solver {

struct SwapResult {
    SwapResult() = default;
    SwapResult(int tile1, int tile2) : Tile1(tile1), Tile2(tile2) {}

    // The swapped live tiles, as indices into the board's tile list (SolverBoard::tiles).
    int Tile1 = -1;
    int Tile2 = -1;

    int ComboMultiplier1 = 0;  // groups merged in the swap phase
    int Score1 = 0;            // ComboMultiplier1 x the sum of group size x number in that phase
    int ComboMultiplier2 = 0;  // the same for the drop phase; 0 when it was not simulated
    int Score2 = 0;
    // After the last simulated phase:
    int RemainingTiles = 0;    // board tiles
    int MaxHeight = 0;         // row index of the highest board tile, 0 = bottom row
    std::vector<int> Heights;  // per column, top row index + 1, 0 when empty
    std::string DumpedGrid;    // the grid's dump after the whole simulation

    friend bool operator==(const SwapResult&, const SwapResult&) = default;
};

}  // namespace kolbrisk::solver
