// Strategy 1: a random candidate; the baseline the other strategies are measured against.
#pragma once

#include "solver/Strategy.h"

namespace kolbrisk::solver {

class Strategy1 : public Strategy {
public:
    using Strategy::Pick;
    const SwapResult& Pick(const SwapResult& r1, const SwapResult& r2) override;
};

}  // namespace kolbrisk::solver
