// The solver's part of the game scene: the swap search, the driver (off unless switched on) and
// the development tools beside it, linked to the game's parts.
#pragma once

namespace kolbrisk::engine {
class Node;
}

namespace kolbrisk::scenes {

struct GameScene;
struct SolverSettings;

// Builds under `root` once the rest of the scene exists, and links the turn cycle to the driver.
void BuildSolver(engine::Node& root, GameScene& s, const SolverSettings& settings);

}  // namespace kolbrisk::scenes
