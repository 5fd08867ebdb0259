// The content scenes that are loaded into the root scene and unloaded again; the engine knows
// them by the names "MainMenu", "Game" and "Replay".
#pragma once

#include <cstdint>

namespace kolbrisk::shell {

enum class SceneName : int32_t { None = 0, MainMenu = 1, Game = 2, Replay = 3 };

}  // namespace kolbrisk::shell
