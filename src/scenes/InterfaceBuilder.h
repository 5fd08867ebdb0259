// Small builders for interface nodes, so that the scene data reads as a list of panels, texts and
// buttons with their places and colours rather than as field assignments.
#pragma once

#include <string>

#include "engine/Math.h"

namespace kolbrisk::engine {
class Button;
class Image;
class Node;
class RectTransform;
class Text;
}  // namespace kolbrisk::engine

namespace kolbrisk::scenes::ui {

// Where a rectangle sits in its parent: anchors as fractions of the parent, then the pivot, the
// anchored position and the size in canvas units.
struct Place {
    engine::Vec2 anchorMin{0, 0};
    engine::Vec2 anchorMax{1, 1};
    engine::Vec2 pivot{0.5f, 0.5f};
    engine::Vec2 position{0, 0};
    engine::Vec2 size{0, 0};
};

// Stretched over the part of the parent between two anchor corners, inset by `inset` units.
Place Stretch(engine::Vec2 anchorMin = {0, 0}, engine::Vec2 anchorMax = {1, 1}, float inset = 0);

engine::RectTransform& Rect(engine::Node& parent, const std::string& name, const Place& place);
engine::Image& Panel(engine::Node& parent, const std::string& name, const Place& place,
                     engine::Color color, float cornerRadius = 0, bool raycastTarget = true);
engine::Text& Label(engine::Node& parent, const std::string& name, const Place& place,
                    const std::string& text, float size, engine::Color color, bool bold = false);

// A rounded button with a centred caption; the caption is the child "Text".
struct ButtonLook {
    engine::Color color;
    engine::Color textColor;
    float textSize = 44;
    float cornerRadius = 28;
};
engine::Button& Button(engine::Node& parent, const std::string& name, const Place& place,
                       const std::string& caption, const ButtonLook& look);

}  // namespace kolbrisk::scenes::ui
