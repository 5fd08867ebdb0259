// Strategy 4: keep a high board down, then prefer a swap-phase combo of exactly two merges.
#pragma once

#include "solver/Strategy.h"

namespace kolbrisk::solver {

class Strategy4 : public Strategy {
public:
    using Strategy::Pick;
    const SwapResult& Pick(const SwapResult& r1, const SwapResult& r2) override;
};

}  // namespace kolbrisk::solver
