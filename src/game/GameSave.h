// Kept where the rules and the game screen include it; the record itself lives with the core.
#pragma once

#include "core/GameSave.h"
#include "game/TileSave.h"
#include "game/TurnData.h"

namespace kolbrisk::game {
using core::GameSave;
}  // namespace kolbrisk::game
