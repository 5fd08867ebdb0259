// What a self-play run prints: the speed, the three distributions as tables, the mean and median
// score and the wrong predictions by cause, as text or as one JSON object; and each game in the
// replay tool's input form, so any self-played game can be replayed and checked.
#pragma once

#include <string>

#include <nlohmann/json.hpp>

#include "scenes/SelfPlay.h"

namespace kolbrisk::scenes {

std::string SelfPlayText(const SelfPlayReport& report);
nlohmann::json SelfPlayJson(const SelfPlayReport& report);

// {"seed": S, "moves": [[i1, i2], ...]}
nlohmann::json ReplayInputJson(const SelfPlayedGame& game);

}  // namespace kolbrisk::scenes
