// Marks, once the game is over, the dropped tile that found no room and so ended it: a red frame
// behind it, so a game that ends on a half-empty board shows why. The game screen and the replay
// screen both use it.
#pragma once

#include <functional>

#include "engine/Component.h"

namespace kolbrisk::engine {
class Node;
}
namespace kolbrisk::rules {
class Grid;
}

namespace kolbrisk::game {

// On a node of the board's space; its child `frame` is shown behind the lost tile.
class LostTileMarker : public engine::Component {
public:
    // Scene links; `gameOver` says whether the game shown has ended.
    rules::Grid* grid = nullptr;
    std::function<bool()> gameOver;
    engine::Node* frame = nullptr;

    void Awake() override;
    void Update() override;

private:
    bool _marked = false;
};

}  // namespace kolbrisk::game
