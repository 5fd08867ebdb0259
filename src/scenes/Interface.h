// Building blocks of the interface scenes: anchored panels, labels, buttons, sliders and the
// dialog frame, in the app's one look (a dark flat surface, light readable texts, one accent).
#pragma once

#include <functional>
#include <string>

#include "engine/Math.h"

namespace kolbrisk::engine {
class Image;
class Node;
class RectTransform;
class Slider;
class Text;
}  // namespace kolbrisk::engine

namespace kolbrisk::scenes {

// The colours of the interface; the tiles have theirs in the game settings.
namespace look {
constexpr engine::Color BACKGROUND{0.086f, 0.094f, 0.125f, 1};
constexpr engine::Color SURFACE{0.129f, 0.145f, 0.188f, 1};  // dialogs
constexpr engine::Color CONTROL{0.176f, 0.196f, 0.247f, 1};  // secondary buttons, slider tracks
constexpr engine::Color TEXT{0.93f, 0.94f, 0.96f, 1};
constexpr engine::Color TEXT_DIM{0.62f, 0.66f, 0.74f, 1};
constexpr engine::Color ACCENT{0.247f, 0.714f, 0.545f, 1};  // the jade of the tile 3
constexpr engine::Color ON_ACCENT{0.06f, 0.09f, 0.08f, 1};
constexpr engine::Color LINK{0.306f, 0.608f, 0.902f, 1};  // the sky blue of the tile 1
constexpr engine::Color BACKDROP{0, 0, 0, 0.62f};
}  // namespace look

// A rectangle under `parent`, anchored at one point (`anchor`) with the same pivot, placed at
// `position` with `size` (canvas units).
engine::RectTransform& Place(engine::Node& parent, const std::string& name, engine::Vec2 anchor,
                             engine::Vec2 position, engine::Vec2 size);
// A rectangle stretched between two anchor points of `parent`, no margins.
engine::RectTransform& Stretch(engine::Node& parent, const std::string& name,
                               engine::Vec2 anchorMin = {0, 0}, engine::Vec2 anchorMax = {1, 1});
engine::Image& Fill(engine::Node& node, engine::Color color, float cornerRadius = 0);
// A text filling the node's rectangle.
engine::Text& Label(engine::Node& node, const std::string& text, float fontSize,
                    engine::Color color, bool bold = false);
// A rounded button with a centred label that dims with the button's state.
engine::Node& MakeButton(engine::Node& parent, const std::string& name, const std::string& label,
                         engine::Vec2 anchor, engine::Vec2 position, engine::Vec2 size,
                         engine::Color face, engine::Color labelColor,
                         std::function<void()> onClick);
// A horizontal slider from 0 to 10 with a track, a fill and a round handle.
engine::Slider& MakeSlider(engine::Node& parent, const std::string& name, engine::Vec2 position,
                           float width, std::function<void(float)> onValueChanged);
// A dialog's full-screen panel (what slides) with its centred box (what shows); returns the
// box. The panel's node is the box's parent and starts inactive.
engine::Node& MakeDialogFrame(engine::Node& parent, const std::string& name, float width,
                              float height);

}  // namespace kolbrisk::scenes
