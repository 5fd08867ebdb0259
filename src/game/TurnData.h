// Kept where the rules and the game screen include it; the record itself lives with the core.
#pragma once

#include "core/TurnData.h"

namespace kolbrisk::game {
using core::TurnData;
}  // namespace kolbrisk::game
