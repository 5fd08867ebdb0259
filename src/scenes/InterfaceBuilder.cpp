// Interface nodes from their place and look.
#include "scenes/InterfaceBuilder.h"

#include "engine/Button.h"
#include "engine/Node.h"
#include "engine/RectTransform.h"
#include "engine/Text.h"
#include "shell/ButtonColorToTextColor.h"

namespace kolbrisk::scenes::ui {

// The inset is taken from both sides of each axis and the pivot is the centre, so an inset of 4
// makes the size delta -8 and moves each edge in by 4.
Place Stretch(engine::Vec2 anchorMin, engine::Vec2 anchorMax, float inset) {
    return {anchorMin, anchorMax, {0.5f, 0.5f}, {0, 0}, {-2 * inset, -2 * inset}};
}

// The other builders create their nodes through this one, so a node from this module has its
// rectangle before its image or text is added.
engine::RectTransform& Rect(engine::Node& parent, const std::string& name, const Place& place) {
    engine::Node& node = parent.CreateChild(name);
    auto& rect = node.AddComponent<engine::RectTransform>();
    rect.anchorMin = place.anchorMin;
    rect.anchorMax = place.anchorMax;
    rect.pivot = place.pivot;
    rect.anchoredPosition = place.position;
    rect.sizeDelta = place.size;
    return rect;
}

// Takes touches unless `raycastTarget` is false, so a full-size panel with the default also covers
// what lies under it.
engine::Image& Panel(engine::Node& parent, const std::string& name, const Place& place,
                     engine::Color color, float cornerRadius, bool raycastTarget) {
    auto& image = Rect(parent, name, place).node().AddComponent<engine::Image>();
    image.color = color;
    image.cornerRadius = cornerRadius;
    image.raycastTarget = raycastTarget;
    return image;
}

engine::Text& Label(engine::Node& parent, const std::string& name, const Place& place,
                    const std::string& text, float size, engine::Color color, bool bold) {
    auto& label = Rect(parent, name, place).node().AddComponent<engine::Text>();
    label.text = text;
    label.fontSize = size;
    label.color = color;
    label.bold = bold;
    return label;
}

// The button component goes on the panel's own node: from the returned button, node() leads to the
// image, and its child "Text" to the caption. No click handler is set here; the caller assigns
// onClick.
engine::Button& Button(engine::Node& parent, const std::string& name, const Place& place,
                       const std::string& caption, const ButtonLook& look) {
    engine::Image& image = Panel(parent, name, place, look.color, look.cornerRadius);
    engine::Text& label =
        Label(image.node(), "Text", Stretch(), caption, look.textSize, look.textColor, true);
    // Links the caption to the image so that its colour follows the button's state; the image
    // therefore has to be made first.
    label.node().AddComponent<shell::ButtonColorToTextColor>().buttonImage = &image;
    return image.node().AddComponent<engine::Button>();
}

}  // namespace kolbrisk::scenes::ui
