// The strategies' fold, tie-break draw and the choice of a strategy by its number.
#include "solver/Strategy.h"

#include <stdexcept>

#include "solver/Strategy1.h"
#include "solver/Strategy2.h"
#include "solver/Strategy3.h"
#include "solver/Strategy4.h"
#include "solver/Strategy5.h"
#include "solver/Strategy6.h"
#include "solver/Strategy7.h"

namespace kolbrisk::solver {

std::unique_ptr<Strategy> Strategy::Create(int number, int boardHeight) {
    switch (number) {
        case 1:
            return std::make_unique<Strategy1>();
        case 2:
            return std::make_unique<Strategy2>();
        case 3:
            return std::make_unique<Strategy3>(boardHeight);
        case 4:
            return std::make_unique<Strategy4>();
        case 5:
            return std::make_unique<Strategy5>();
        case 6:
            return std::make_unique<Strategy6>();
        case 7:
            return std::make_unique<Strategy7>();
        default:
            throw std::invalid_argument("Unknown strategy");
    }
}

const SwapResult& Strategy::Pick(std::span<const SwapResult> swapResults) {
    if (swapResults.empty()) {
        throw std::invalid_argument("No swap results to pick from");
    }
    // Points into the caller's list, so the returned reference lasts only as long as that storage.
    const SwapResult* current = &swapResults[0];
    for (size_t i = 1; i < swapResults.size(); ++i) {
        // The survivor goes in as r1, so among three tied results the last wins about half the
        // time, the first a quarter.
        current = &Pick(*current, swapResults[i]);
    }
    return *current;
}

const SwapResult& Strategy::PickRandom(const SwapResult& r1, const SwapResult& r2) {
    return NextRandom() > 0.5 ? r1 : r2;
}

double Strategy::NextRandom() {
    constexpr double RANGE = 4294967296.0;  // 2^32: the generator's outputs are 32 bits wide
    // The largest output, 4294967295, still gives a value below 1.
    return static_cast<double>(_random()) / RANGE;
}

const SwapResult* Strategy::Lower(int value1, int value2, const SwapResult& r1,
                                  const SwapResult& r2) {
    if (value1 == value2) {
        return nullptr;
    }
    return value1 < value2 ? &r1 : &r2;
}

const SwapResult* Strategy::Higher(int value1, int value2, const SwapResult& r1,
                                   const SwapResult& r2) {
    // Only the values trade places: for 3 and 1, Lower sees 1 < 3 and returns r1.
    return Lower(value2, value1, r1, r2);
}

}  // namespace kolbrisk::solver
