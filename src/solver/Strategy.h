// A rule that chooses one swap among the evaluated candidates. Each strategy compares two results
// and keeps one; the choice among all is a left fold in candidate order, ties broken by a draw
// from a generator seeded with 1, so one board and strategy always lead to the same choice.
#pragma once

#include <cstdint>
#include <memory>
#include <random>
#include <span>

#include "solver/SwapResult.h"

namespace kolbrisk::solver {

class Strategy {
public:
    virtual ~Strategy() = default;

    // Strategy 1 to 7 for a board of `boardHeight` rows (next-tile rows not counted); any other
    // number throws "Unknown strategy".
    static std::unique_ptr<Strategy> Create(int number, int boardHeight);

    // Folds the rule over the list; a list of one is returned without a draw. Throws on an empty
    // list.
    const SwapResult& Pick(std::span<const SwapResult> swapResults);

    // The strategy's rule: keeps r1 or r2.
    virtual const SwapResult& Pick(const SwapResult& r1, const SwapResult& r2) = 0;

protected:
    // r1 when a draw in [0, 1) is above one half, otherwise r2.
    const SwapResult& PickRandom(const SwapResult& r1, const SwapResult& r2);

    // A draw in [0, 1). Tests replace it with a script of draws.
    virtual double NextRandom();

    // The result with the smaller (or larger) value, or null when the values are equal.
    static const SwapResult* Lower(int value1, int value2, const SwapResult& r1,
                                   const SwapResult& r2);
    static const SwapResult* Higher(int value1, int value2, const SwapResult& r1,
                                    const SwapResult& r2);

private:
    // Its raw output is the same in every standard library, so picks are too.
    std::mt19937 _random{1};
};

}  // namespace kolbrisk::solver
