// Marks, once the game is over, the dropped tile that found no room and so ended it: a red frame
// behind it, so a game that ends on a half-empty board shows why.
#pragma once

#include "engine/Component.h"

namespace kolbrisk::engine {
class Node;
}
namespace kolbrisk::rules {
class Grid;
}

namespace kolbrisk::game {

class GameController;

// On a node of the board's space; its child `frame` is shown behind the lost tile.
class LostTileMarker : public engine::Component {
public:
    // Scene links.
    rules::Grid* grid = nullptr;
    GameController* gameController = nullptr;
    engine::Node* frame = nullptr;

    void Awake() override;
    void Update() override;

private:
    bool _marked = false;
};

}  // namespace kolbrisk::game
