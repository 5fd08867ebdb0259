// Kept where the rules and the solver include it; the designator lives with the core.
#pragma once

#include "core/RaisedTileDesignator.h"

namespace kolbrisk::rules {
using core::Cell;
using core::RaisedTileDesignator;
}  // namespace kolbrisk::rules
