// Strategy 7: the lowest board, then the fewest columns just below its top, then the most merges
// over the whole turn.
#pragma once

#include "solver/Strategy.h"

namespace kolbrisk::solver {

class Strategy7 : public Strategy {
public:
    using Strategy::Pick;
    const SwapResult& Pick(const SwapResult& r1, const SwapResult& r2) override;
};

}  // namespace kolbrisk::solver
