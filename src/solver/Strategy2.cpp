// Strategy 2: merging beats not merging; otherwise a draw.
#include "solver/Strategy2.h"

namespace kolbrisk::solver {

const SwapResult& Strategy2::Pick(const SwapResult& r1, const SwapResult& r2) {
    if (r1.ComboMultiplier1 == 0 && r2.ComboMultiplier1 > 0) {
        return r2;
    }
    if (r1.ComboMultiplier1 > 0 && r2.ComboMultiplier1 == 0) {
        return r1;
    }
    return PickRandom(r1, r2);
}

}  // namespace kolbrisk::solver
