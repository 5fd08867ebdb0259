// Strategy 3: the top board row of the 7-row board is row 6.
#include "solver/Strategy3.h"

namespace kolbrisk::solver {

namespace {

constexpr int TOP_ROW = 6;

}  // namespace

const SwapResult& Strategy3::Pick(const SwapResult& r1, const SwapResult& r2) {
    // Exactly the top row: a result already above it (a lost tile) is not set aside here.
    if (r1.MaxHeight == TOP_ROW && r2.MaxHeight <= TOP_ROW - 1) {
        return r2;
    }
    if (r2.MaxHeight == TOP_ROW && r1.MaxHeight <= TOP_ROW - 1) {
        return r1;
    }
    return Strategy2::Pick(r1, r2);
}

}  // namespace kolbrisk::solver
