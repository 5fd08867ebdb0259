// Strategy 7: lower highest tile, then fewer columns at that height, then more merges in both
// phases, then a draw.
#include "solver/Strategy7.h"

#include <algorithm>

namespace kolbrisk::solver {

namespace {

// Heights are row counts and MaxHeight a row index, so this counts the columns whose top tile
// lies one row below the highest tile.
int ColumnsAt(const SwapResult& result, int height) {
    return static_cast<int>(std::count(result.Heights.begin(), result.Heights.end(), height));
}

}  // namespace

const SwapResult& Strategy7::Pick(const SwapResult& r1, const SwapResult& r2) {
    if (const SwapResult* lower = Lower(r1.MaxHeight, r2.MaxHeight, r1, r2)) {
        return *lower;
    }
    int h = r1.MaxHeight;
    if (const SwapResult* fewer = Lower(ColumnsAt(r1, h), ColumnsAt(r2, h), r1, r2)) {
        return *fewer;
    }
    int merges1 = r1.ComboMultiplier1 + r1.ComboMultiplier2;
    int merges2 = r2.ComboMultiplier1 + r2.ComboMultiplier2;
    if (const SwapResult* higher = Higher(merges1, merges2, r1, r2)) {
        return *higher;
    }
    return PickRandom(r1, r2);
}

}  // namespace kolbrisk::solver
