#include "scenes/Interface.h"

#include "engine/Button.h"
#include "engine/Node.h"
#include "engine/RectTransform.h"
#include "engine/Slider.h"
#include "engine/Text.h"
#include "shell/ButtonColorToTextColor.h"
#include "shell/ScaleToFit.h"

namespace kolbrisk::scenes {

engine::RectTransform& Place(engine::Node& parent, const std::string& name, engine::Vec2 anchor,
                             engine::Vec2 position, engine::Vec2 size) {
    auto& rect = parent.CreateChild(name).AddComponent<engine::RectTransform>();
    // With pivot and anchor equal, `position` is the distance between the same point of parent and
    // child: anchor {0.5, 1} with y = -250 puts the top edge 250 units below the parent's top. A
    // caller that wants to place the centre instead changes the pivot afterwards.
    rect.anchorMin = rect.anchorMax = rect.pivot = anchor;
    rect.anchoredPosition = position;
    rect.sizeDelta = size;
    return rect;
}

engine::RectTransform& Stretch(engine::Node& parent, const std::string& name,
                               engine::Vec2 anchorMin, engine::Vec2 anchorMax) {
    auto& rect = parent.CreateChild(name).AddComponent<engine::RectTransform>();
    rect.anchorMin = anchorMin;
    rect.anchorMax = anchorMax;
    // The size is added to the span between the anchors, so zero makes the rectangle exactly that
    // span.
    rect.sizeDelta = {0, 0};
    return rect;
}

engine::Image& Fill(engine::Node& node, engine::Color color, float cornerRadius) {
    auto& image = node.AddComponent<engine::Image>();
    image.color = color;
    image.cornerRadius = cornerRadius;
    return image;
}

engine::Text& Label(engine::Node& node, const std::string& text, float fontSize,
                    engine::Color color, bool bold) {
    auto& label = node.AddComponent<engine::Text>();
    label.text = text;
    label.fontSize = fontSize;
    label.color = color;
    label.bold = bold;
    return label;
}

engine::Node& MakeButton(engine::Node& parent, const std::string& name, const std::string& label,
                         engine::Vec2 anchor, engine::Vec2 position, engine::Vec2 size,
                         engine::Color face, engine::Color labelColor,
                         std::function<void()> onClick) {
    engine::Node& node = Place(parent, name, anchor, position, size).node();
    // Half the height as radius gives fully round ends: a button 150 high gets a radius of 75, and
    // its label a font size of 60. A square button becomes a circle.
    engine::Image& image = Fill(node, face, size.y / 2);
    node.AddComponent<engine::Button>().onClick = std::move(onClick);
    // The label needs a node of its own, as the button's node already carries the image. Callers
    // find it by the name "Label" to change the text or its size.
    engine::Node& text = Stretch(node, "Label").node();
    Label(text, label, size.y * 0.4f, labelColor, true);
    text.AddComponent<shell::ButtonColorToTextColor>().buttonImage = &image;
    return node;
}

engine::Slider& MakeSlider(engine::Node& parent, const std::string& name, engine::Vec2 position,
                           float width, std::function<void(float)> onValueChanged) {
    constexpr float TRACK = 20;
    constexpr float HANDLE = 64;
    engine::Node& node = Place(parent, name, {0.5f, 1}, position, {width, HANDLE}).node();
    // The whole height of the handle takes touches; the track is drawn thinner inside it.
    Fill(node, {0, 0, 0, 0});
    engine::Node& track = Stretch(node, "Track", {0, 0.5f}, {1, 0.5f}).node();
    track.GetComponent<engine::RectTransform>()->sizeDelta = {0, TRACK};
    Fill(track, look::CONTROL, TRACK / 2).raycastTarget = false;
    engine::RectTransform& fill = Stretch(track, "Fill", {0, 0}, {0, 1});
    Fill(fill.node(), look::ACCENT, TRACK / 2).raycastTarget = false;
    engine::RectTransform& handle = Place(node, "Handle", {0, 0.5f}, {0, 0}, {HANDLE, HANDLE});
    handle.pivot = {0.5f, 0.5f};
    // At either end half the knob overhangs the slider's rectangle; that half takes touches too.
    Fill(handle.node(), look::TEXT, HANDLE / 2);

    auto& slider = node.AddComponent<engine::Slider>();
    slider.minValue = 0;
    slider.maxValue = 10;
    slider.fillRect = &fill;
    slider.handleRect = &handle;
    slider.onValueChanged = std::move(onValueChanged);
    return slider;
}

// Callers get the box to fill and reach the full-screen panel as its parent, so nothing may be put
// between the two. The design size adds 30 units on each side: a 900 × 990 box asks for 960 ×
// 1050.
engine::Node& MakeDialogFrame(engine::Node& parent, const std::string& name, float width,
                              float height) {
    engine::Node& panel = Stretch(parent, name).node();
    engine::Node& box = Place(panel, "Dialog", {0.5f, 0.5f}, {0, 0}, {width, height}).node();
    Fill(box, look::SURFACE, 48);
    // A tall dialog on a landscape screen shrinks to fit, with a little of the screen around it.
    box.AddComponent<shell::ScaleToFit>().designSize = {width + 60, height + 60};
    panel.SetActive(false);
    return box;
}

}  // namespace kolbrisk::scenes
