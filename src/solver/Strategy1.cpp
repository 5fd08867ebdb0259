// Strategy 1: every comparison is a draw.
#include "solver/Strategy1.h"

namespace kolbrisk::solver {

const SwapResult& Strategy1::Pick(const SwapResult& r1, const SwapResult& r2) {
    return PickRandom(r1, r2);
}

}  // namespace kolbrisk::solver
