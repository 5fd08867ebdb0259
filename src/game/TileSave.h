// Kept where the rules and the game screen include it; the record itself lives with the core.
#pragma once

#include "core/TileSave.h"

namespace kolbrisk::game {
using core::TileSave;
}  // namespace kolbrisk::game
