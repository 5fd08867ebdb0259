// A text: in the world (height in world units) when its node has no RectTransform, else on the
// interface canvas (height in canvas units, laid out in its rectangle).
#pragma once

#include <string>

#include "engine/Component.h"
#include "engine/Math.h"

namespace kolbrisk::engine {

enum class TextAlign { Left, Center, Right };

class Text : public Component {
public:
    std::string text;
    float fontSize = 0.5f;
    Color color;
    bool bold = false;
    TextAlign align = TextAlign::Center;
    int sortingOrder = 1;
    bool visible = true;
};

}  // namespace kolbrisk::engine
