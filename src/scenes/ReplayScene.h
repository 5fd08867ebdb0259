// The replay screen's scene data: the game screen's board, combo banner, caption card and lost
// tile's frame, a header with the score and the move, and the controls of the replay (back,
// step back, play/pause, step forward, speed, and the scrubber under the board).
#pragma once

#include "scenes/GameSettings.h"

namespace kolbrisk::engine {
class Scene;
class World;
}  // namespace kolbrisk::engine

namespace kolbrisk::game {
class ReplayController;
}

namespace kolbrisk::scenes {

// The scene's root is "Replay"; its controller waits for ReplayController::Load. With the app's
// root services, BACK returns to the main menu.
void BuildReplayScene(engine::Scene& scene, const GameSettings& settings);
// The loaded replay scene's controller, or null.
game::ReplayController* FindReplayController(engine::World& world);

}  // namespace kolbrisk::scenes
