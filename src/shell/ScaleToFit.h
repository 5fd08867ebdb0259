// Keeps a layout made for a phone held upright readable on any screen: when the parent is
// smaller than the design size (a landscape window, a short screen), the rectangle is laid out
// at the design size and shrunk as a whole to fit, instead of its parts running into each other.
#pragma once

#include "engine/Component.h"
#include "engine/Math.h"

namespace kolbrisk::shell {

// On a node with a RectTransform whose pivot is its centre. A rectangle stretched along an axis
// (anchors apart) keeps filling its parent along it once shrunk; a fixed one keeps its size.
// Never enlarges.
class ScaleToFit : public engine::Component {
public:
    // Canvas units the content needs, margins included.
    engine::Vec2 designSize{1080, 1920};

    void Awake() override { Fit(); }
    void Update() override { Fit(); }
    // The scale applied, 1 when the parent is large enough.
    float Scale() const { return _scale; }

private:
    void Fit();
    float _scale = 1;
};

}  // namespace kolbrisk::shell
