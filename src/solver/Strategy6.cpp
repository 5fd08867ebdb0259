// Strategy 6: lower highest tile, then fewer board tiles, then more swap-phase merges, then a draw.
#include "solver/Strategy6.h"

namespace kolbrisk::solver {

const SwapResult& Strategy6::Pick(const SwapResult& r1, const SwapResult& r2) {
    if (const SwapResult* lower = Lower(r1.MaxHeight, r2.MaxHeight, r1, r2)) {
        return *lower;
    }
    if (const SwapResult* fewer = Lower(r1.RemainingTiles, r2.RemainingTiles, r1, r2)) {
        return *fewer;
    }
    if (const SwapResult* higher = Higher(r1.ComboMultiplier1, r2.ComboMultiplier1, r1, r2)) {
        return *higher;
    }
    return PickRandom(r1, r2);
}

}  // namespace kolbrisk::solver
