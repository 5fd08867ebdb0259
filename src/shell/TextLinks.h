// The links of an interface text: each is a line of the text, marked with its link id, and a
// tap is matched against the lines' drawn rectangles.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "engine/Math.h"
#include "engine/Node.h"
#include "engine/RectTransform.h"

namespace kolbrisk::shell {

class TextLinks {
public:
    void Add(std::string linkId, engine::RectTransform& line);
    // The link under a screen point, or empty.
    std::string LinkAt(engine::Vec2 screenPoint) const;

private:
    std::vector<std::pair<std::string, engine::Ref<engine::RectTransform>>> _links;
};

}  // namespace kolbrisk::shell
