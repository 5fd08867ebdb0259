// Strategy 5: lower highest tile, then more swap-phase merges, then a draw.
#include "solver/Strategy5.h"

namespace kolbrisk::solver {

const SwapResult& Strategy5::Pick(const SwapResult& r1, const SwapResult& r2) {
    if (const SwapResult* lower = Lower(r1.MaxHeight, r2.MaxHeight, r1, r2)) {
        return *lower;
    }
    if (const SwapResult* higher = Higher(r1.ComboMultiplier1, r2.ComboMultiplier1, r1, r2)) {
        return *higher;
    }
    return PickRandom(r1, r2);
}

}  // namespace kolbrisk::solver
