// The game screen's dialogs and what goes with them: the dimming backdrop, the in-game menu, the
// restart confirmation and the scene controller that opens them and runs the scene's hand-over.
// They need the app's root services, so only a scene built inside the app has them.
#pragma once

#include "scenes/GameScene.h"

namespace kolbrisk::engine {
class Button;
class Node;
}  // namespace kolbrisk::engine

namespace kolbrisk::scenes {

// Builds them under the canvas (above the panels) and under the scene's root; `menuButton` is
// the header's, which opens the menu.
void BuildGameDialogs(engine::Node& root, engine::Node& canvas, engine::Button& menuButton,
                      GameScene& s);
void LinkGameDialogs(GameScene& s, const GameServices& services);

}  // namespace kolbrisk::scenes
