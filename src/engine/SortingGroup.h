// Draws a node's whole subtree as one item of the world's draw order, as a tile with its number
// is one thing to the eye: whatever passes over the tile covers its number too.
#pragma once

#include "engine/Component.h"

namespace kolbrisk::engine {

// The group takes its place among the world's items by its own sorting order and its node's
// depth; inside it, the sprites and texts keep their usual order. A group inside a group draws
// as part of the outer one.
class SortingGroup : public Component {
public:
    int sortingOrder = 0;
};

}  // namespace kolbrisk::engine
