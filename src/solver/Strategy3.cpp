// Strategy 3: a board reaching its top row is set aside before strategy 2 compares.
#include "solver/Strategy3.h"

namespace kolbrisk::solver {

const SwapResult& Strategy3::Pick(const SwapResult& r1, const SwapResult& r2) {
    // Exactly the top row: a result already above it (a lost tile) is not set aside here.
    if (r1.MaxHeight == _topRow && r2.MaxHeight <= _topRow - 1) {
        return r2;
    }
    if (r2.MaxHeight == _topRow && r1.MaxHeight <= _topRow - 1) {
        return r1;
    }
    return Strategy2::Pick(r1, r2);
}

}  // namespace kolbrisk::solver
