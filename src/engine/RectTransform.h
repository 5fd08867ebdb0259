// An anchored rectangle of the interface canvas: anchors are fractions of the parent rectangle,
// the anchored position and size are canvas units, the pivot a fraction of the rectangle itself.
#pragma once

#include "engine/Component.h"
#include "engine/Math.h"

namespace kolbrisk::engine {

class RectTransform : public Component {
public:
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 anchoredPosition;
    Vec2 sizeDelta{100, 100};
    Vec2 pivot{0.5f, 0.5f};

    // The rectangle in canvas units (origin lower left), inside its parent's rectangle or the
    // canvas.
    Rect CanvasRect() const;
    // The rectangle of the parent (another RectTransform, else the canvas).
    Rect ParentRect() const;
    // Where the rectangle is drawn and hit: its layout rectangle with the local scales of its
    // node and of its interface ancestors applied, each about that node's pivot. Scales animate
    // a control without moving what is laid out around it.
    Rect DrawnRect() const;
    // The product of those scales.
    Vec2 DrawnScale() const;
    Vec2 Size() const { Rect r = CanvasRect(); return {r.width, r.height}; }

    // The lower-left corner relative to the lower-left anchor, and the upper-right corner
    // relative to the upper-right anchor. Setting one moves that edge and keeps the other.
    Vec2 OffsetMin() const;
    Vec2 OffsetMax() const;
    void SetOffsetMin(Vec2 offset);
    void SetOffsetMax(Vec2 offset);
};

// The root of an interface: its size in canvas units follows the screen, scaled so that the
// reference resolution fits (matching width and height half each, on a log scale).
class Canvas : public Component {
public:
    Vec2 referenceResolution{1080, 1920};
    int sortingOrder = 100;

    float ScaleFactor() const;
    // The whole canvas in canvas units.
    Rect Bounds() const;
};

// A plain interface image: a rounded rectangle of a colour filling its RectTransform.
class Image : public Component {
public:
    Color color;
    // Multiplies the colour; a button sets it to show its state, so colour tweens of the image
    // and the button's states do not fight over one value.
    Color tint;
    float cornerRadius = 0;  // canvas units
    bool visible = true;
    // Takes pointer hits: hides what lies under it from buttons and from the game board.
    bool raycastTarget = true;

    // The colour the image is drawn with.
    Color RenderedColor() const {
        return {color.r * tint.r, color.g * tint.g, color.b * tint.b, color.a * tint.a};
    }
};

}  // namespace kolbrisk::engine
