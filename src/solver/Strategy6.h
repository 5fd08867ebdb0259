// Strategy 6: the lowest board, then the emptiest, then the longest swap-phase combo.
#pragma once

#include "solver/Strategy.h"

namespace kolbrisk::solver {

class Strategy6 : public Strategy {
public:
    using Strategy::Pick;
    const SwapResult& Pick(const SwapResult& r1, const SwapResult& r2) override;
};

}  // namespace kolbrisk::solver
