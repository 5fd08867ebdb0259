// Strategy 3: strategy 2, but first avoid a board whose highest tile stands in the top board row.
#pragma once

#include "solver/Strategy2.h"

namespace kolbrisk::solver {

class Strategy3 : public Strategy2 {
public:
    using Strategy::Pick;
    const SwapResult& Pick(const SwapResult& r1, const SwapResult& r2) override;
};

}  // namespace kolbrisk::solver
