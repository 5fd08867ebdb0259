// A simple deterministic player for tests: the swap whose own lines score most, judged on a
// snapshot of the board without playing the cascade; the first legal swap when none scores.
#pragma once

#include <optional>
#include <utility>

#include "scenes/HeadlessGame.h"

namespace kolbrisk::test {

// The chosen swap as cell indices, or none when the board has no legal swap.
std::optional<std::pair<int, int>> GreedyMove(scenes::HeadlessGame& game);

}  // namespace kolbrisk::test
