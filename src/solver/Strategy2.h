// Strategy 2: any swap that merges in the swap phase before one that does not.
#pragma once

#include "solver/Strategy.h"

namespace kolbrisk::solver {

class Strategy2 : public Strategy {
public:
    using Strategy::Pick;
    const SwapResult& Pick(const SwapResult& r1, const SwapResult& r2) override;
};

}  // namespace kolbrisk::solver
