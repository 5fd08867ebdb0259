// Switches the raised-tile designator's statistics off for as long as it lives, so merges the
// solver only simulates are not counted, and back to what they were after, also when the
// search throws.
#pragma once

#include "core/RaisedTileDesignator.h"

namespace kolbrisk::solver {

class StatisticsOff {
public:
    explicit StatisticsOff(core::RaisedTileDesignator& designator)
        : _designator(designator), _counting(designator.countStats) {
        _designator.countStats = false;
    }
    ~StatisticsOff() { _designator.countStats = _counting; }
    StatisticsOff(const StatisticsOff&) = delete;
    StatisticsOff& operator=(const StatisticsOff&) = delete;

private:
    core::RaisedTileDesignator& _designator;
    bool _counting;
};

}  // namespace kolbrisk::solver
