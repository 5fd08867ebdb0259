// Strategy 4: heights matter only above row 4; then two merges, then any merge, then a draw.
#include "solver/Strategy4.h"

namespace kolbrisk::solver {

namespace {

constexpr int SAFE_HEIGHT = 4;  // highest row index at which height is not yet a concern
constexpr int PREFERRED_COMBO = 2;

}  // namespace

const SwapResult& Strategy4::Pick(const SwapResult& r1, const SwapResult& r2) {
    if (r1.MaxHeight > SAFE_HEIGHT || r2.MaxHeight > SAFE_HEIGHT) {
        if (const SwapResult* lower = Lower(r1.MaxHeight, r2.MaxHeight, r1, r2)) {
            return *lower;
        }
    }
    if (r1.ComboMultiplier1 == PREFERRED_COMBO) {
        return r1;
    }
    if (r2.ComboMultiplier1 == PREFERRED_COMBO) {
        return r2;
    }
    if (r1.ComboMultiplier1 == 0) {
        return r2;
    }
    if (r2.ComboMultiplier1 == 0) {
        return r1;
    }
    return PickRandom(r1, r2);
}

}  // namespace kolbrisk::solver
