/*
 * Finds which marked line of text lies under a screen point, trying the lines in the order they
 * were added, so the first match wins.
 */
#include "shell/TextLinks.h"

namespace kolbrisk::shell {

void TextLinks::Add(std::string linkId, engine::RectTransform& line) {
    _links.emplace_back(std::move(linkId), &line);
}

std::string TextLinks::LinkAt(engine::Vec2 screenPoint) const {
    for (const auto& [linkId, line] : _links) {
        if (!line || !line->IsActiveAndEnabled()) {
            continue;
        }
        const engine::Canvas* canvas = nullptr;
        for (const engine::Node* n = &line->node(); n && !canvas; n = n->Parent()) {
            canvas = n->GetComponent<engine::Canvas>();
        }
        // The nearest canvas at or above the line gives the scale from its units to pixels: at a
        // scale of 2, a tap at (200, 100) is tested as (100, 50).
        const float scale = canvas ? canvas->ScaleFactor() : 1;
        if (line->DrawnRect().Contains(screenPoint * (1 / scale))) {
            return linkId;
        }
    }
    return {};
}

}  // namespace kolbrisk::shell
