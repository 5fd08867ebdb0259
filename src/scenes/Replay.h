// A recorded game, read from a save file or a move list, and its replay through the headless
// game: every turn's score, the final score, the highest number and the board.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/CoreRules.h"
#include "scenes/GameScene.h"
#include "scenes/GameSettings.h"

namespace kolbrisk::scenes {

struct ReplayInput {
    int32_t seed = 0;
    std::vector<std::pair<int, int>> moves;  // cell indices of the dragged and the target tile
};

// Reads `{"seed": S, "moves": [[i1, i2], ...]}` or a save file; none, with `error` set, when the
// text is neither or its seed cannot start a game (core::Random::IsDeadSeed).
std::optional<ReplayInput> ParseReplayInput(std::string_view text, std::string& error);

// The game file the replay tool and `kolbrisk --watch` read: `{"seed": S, "moves": [...]}`.
std::string ReplayInputText(const ReplayInput& input);

struct ReplayOutcome {
    nlohmann::json result;  // the outcome, or {"error": ..., "move": k}
    bool illegalMove = false;
};

// The core's rules for the screen's settings.
core::CoreRules CoreRulesOf(const GameSettings& settings);

// Plays the input's moves from its seed on the game core (a fault of the rules throws
// std::logic_error). The game's own clients, run without a screen, send it to the services
// given: with a score address a game that ends is submitted, and "submission" in the result tells how its first attempt went
// ("Finished" or "Error"); with a statistics address its usage events are reported.
ReplayOutcome Replay(const ReplayInput& input, const GameSettings& settings = {},
                     const GameServices& services = {});

// The rule settings of the game scene, as one JSON object.
nlohmann::json SettingsJson(const GameSettings& settings);

}  // namespace kolbrisk::scenes
