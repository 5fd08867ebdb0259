// The game screen around the board: the interface canvas with the header, the tutorial panel,
// the game-over panel and the cover, and the world parts that go with them (the tutorial's
// highlights and finger, the spinner, the advance backdrop), with their look and their links.
#pragma once

#include "scenes/GameScene.h"

namespace kolbrisk::engine {
class Node;
}

namespace kolbrisk::scenes {

// The caption card over the board's top rows, in the board's space.
game::BoardCaption& BuildBoardCaption(rules::Grid& grid);
// The red frame that marks, at the game's end, the tile that found no room; its flag of the
// game's end is left to link.
game::LostTileMarker& BuildLostTileMarker(engine::Node& root, rules::Grid& grid);

// Builds the screen's nodes under the scene's root; the board must exist already.
void BuildGameScreen(engine::Node& root, GameScene& s, const GameServices& services);
// Links the screen to the game once every part of the scene exists.
void LinkGameScreen(GameScene& s, const GameServices& services);

}  // namespace kolbrisk::scenes
