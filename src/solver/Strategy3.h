// Strategy 3: strategy 2, but first avoid a board whose highest tile stands in the top board row.
#pragma once

#include "solver/Strategy2.h"

namespace kolbrisk::solver {

class Strategy3 : public Strategy2 {
public:
    // The board rows without the next-tile rows: the top board row is the highest of them.
    explicit Strategy3(int boardHeight) : _topRow(boardHeight - 1) {}

    using Strategy::Pick;
    const SwapResult& Pick(const SwapResult& r1, const SwapResult& r2) override;

private:
    int _topRow;
};

}  // namespace kolbrisk::solver
