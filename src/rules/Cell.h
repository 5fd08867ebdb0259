// Kept where the rules and the solver include it; the designator lives with the core.
#pragma once

#include "core/Cell.h"

namespace kolbrisk::rules {
using core::Cell;
}  // namespace kolbrisk::rules
