// The game-over panel's scene data: its four sliding parts (label, scores, comparison with the
// status line over it, buttons), their look, and the panel's links to the game.
#pragma once

#include "scenes/GameScene.h"

namespace kolbrisk::engine {
class Node;
}

namespace kolbrisk::scenes {

scores::GameOverPanel& BuildGameOverPanel(engine::Node& canvas);
void LinkGameOverPanel(scores::GameOverPanel& panel, GameScene& s, const GameServices& services);

}  // namespace kolbrisk::scenes
