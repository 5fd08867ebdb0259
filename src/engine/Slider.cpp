// The slider's value, its mapping from the pointer, and its fill and handle.
#include "engine/Slider.h"

#include <algorithm>

namespace kolbrisk::engine {

void Slider::SetValueWithoutNotify(float value) {
    // std::clamp needs low <= high, and the limits may run backwards, such as 10 to 0.
    const float low = std::min(minValue, maxValue);
    const float high = std::max(minValue, maxValue);
    _value = std::clamp(value, low, high);
    PlaceVisuals();
}

void Slider::SetValue(float value) {
    const float before = _value;
    SetValueWithoutNotify(value);
    // Compared after clamping, so setting 5 on a 0 to 1 slider already at 1 notifies nobody.
    if (_value != before && onValueChanged) {
        onValueChanged(_value);
    }
}

float Slider::NormalizedValue() const {
    // An empty range would divide by zero below.
    if (maxValue == minValue) {
        return 0;
    }
    return (_value - minValue) / (maxValue - minValue);
}

void Slider::DragTo(Vec2 canvasPoint) {
    const auto* rect = node().GetComponent<RectTransform>();
    if (!rect) {
        return;
    }
    const Rect area = rect->CanvasRect();
    // With x 100 and width 200, a pointer at 150 gives 0.25; a zero width gives 0.
    const float fraction =
        area.width > 0 ? std::clamp((canvasPoint.x - area.x) / area.width, 0.0f, 1.0f) : 0.0f;
    SetValue(Lerp(minValue, maxValue, fraction));
}

// Changing minValue or maxValue directly moves nothing until this runs again.
void Slider::PlaceVisuals() {
    const float fraction = NormalizedValue();
    if (fillRect) {
        fillRect->anchorMax.x = fraction;
    }
    if (handleRect) {
        handleRect->anchorMin.x = fraction;
        handleRect->anchorMax.x = fraction;
    }
}

}  // namespace kolbrisk::engine
