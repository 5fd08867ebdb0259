// Kept where the game screen includes it; the number texts live with the app's shared pieces.
#pragma once

#include "shell/NumberFormat.h"

namespace kolbrisk::game {
using shell::NumberFormat;
}  // namespace kolbrisk::game
