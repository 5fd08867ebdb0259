// A horizontal interface slider: pressing or dragging along its rectangle sets its value, from
// `minValue` at the left edge to `maxValue` at the right. Optional fill and handle rectangles
// follow the value.
#pragma once

#include <functional>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Node.h"
#include "engine/RectTransform.h"

namespace kolbrisk::engine {

class Slider : public Component {
public:
    float minValue = 0;
    float maxValue = 1;
    bool interactable = true;
    std::function<void(float)> onValueChanged;
    // The fill's right anchor, and both horizontal anchors of the handle, sit at the value's
    // fraction of the way along the slider.
    Ref<RectTransform> fillRect;
    Ref<RectTransform> handleRect;

    float Value() const { return _value; }
    // Clamped to the range; `onValueChanged` hears of every change.
    void SetValue(float value);
    // The same, without telling `onValueChanged` (for showing a stored value).
    void SetValueWithoutNotify(float value);
    // 0 at `minValue`, 1 at `maxValue`.
    float NormalizedValue() const;

    void Start() override { PlaceVisuals(); }

private:
    friend class InterfaceInput;
    // Sets the value from a point in canvas units.
    void DragTo(Vec2 canvasPoint);
    void PlaceVisuals();
    float _value = 0;
};

}  // namespace kolbrisk::engine
