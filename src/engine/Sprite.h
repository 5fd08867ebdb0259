// A world sprite: a rounded rectangle of a colour, centred on its node, `size` world units
// before the node's scale. Drawn by sorting order, then far to near (higher z first).
#pragma once

#include "engine/Component.h"
#include "engine/Math.h"

namespace kolbrisk::engine {

class Sprite : public Component {
public:
    Color color;
    Vec2 size{1, 1};
    float cornerRadius = 0.12f;  // fraction of the shorter side
    int sortingOrder = 0;
    bool visible = true;
};

}  // namespace kolbrisk::engine
