// A simple deterministic player for tests and the turn record: the swap whose own lines score most, judged on a
// snapshot of the board without playing the cascade; the first legal swap when none scores.
#pragma once

#include <optional>
#include <utility>

#include "scenes/HeadlessGame.h"

namespace kolbrisk::scenes {

// The chosen swap as cell indices, or none when the board has no legal swap.
std::optional<std::pair<int, int>> GreedyMove(HeadlessGame& game);

}  // namespace kolbrisk::scenes
