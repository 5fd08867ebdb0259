// What a self-play run prints: the speed, the three distributions as tables, the mean and median
// score and the wrong predictions by cause, as text or as one JSON object; and each game in the
// replay tool's input form, so any self-played game can be replayed and checked.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "scenes/SelfPlay.h"

namespace kolbrisk::scenes {

std::string SelfPlayText(const SelfPlayReport& report);
nlohmann::json SelfPlayJson(const SelfPlayReport& report);

// {"seed": S, "moves": [[i1, i2], ...]}
nlohmann::json ReplayInputJson(const SelfPlayedGame& game);

// Writes every game as folder/game-K.json (K from 1, in the order played), creating the folder.
// Returns the first file that could not be written, or none.
std::optional<std::filesystem::path> WriteGames(const std::filesystem::path& folder,
                                                const SelfPlayReport& report);

}  // namespace kolbrisk::scenes
