#include "support/FingerSizes.h"

#include <cmath>

#include "engine/Button.h"
#include "engine/Node.h"
#include "engine/RectTransform.h"
#include "engine/Slider.h"
#include "engine/Text.h"

namespace kolbrisk::test {

namespace {
constexpr float MIN_CONTROL_CSS = 48;
constexpr float MIN_TEXT_CSS = 12;
}  // namespace

int Phone::PixelWidth() const {
    return static_cast<int>(std::lround(static_cast<float>(cssWidth) * scale));
}

int Phone::PixelHeight() const {
    return static_cast<int>(std::lround(static_cast<float>(cssHeight) * scale));
}

void MeasureFingerSizes(const engine::Node& node, float canvasScale, float pixelsPerUnit,
                        float dpr, FingerSizes& found) {
    if (!node.ActiveSelf()) {
        return;
    }
    const auto* rect = node.GetComponent<engine::RectTransform>();
    if (rect && (node.GetComponent<engine::Button>() || node.GetComponent<engine::Slider>())) {
        const engine::Rect r = rect->DrawnRect();
        const float w = r.width * canvasScale / dpr;
        const float h = r.height * canvasScale / dpr;
        ++found.buttons;
        if (w < MIN_CONTROL_CSS - 0.01f || h < MIN_CONTROL_CSS - 0.01f) {
            found.failures += "button " + node.name + " " + std::to_string(w) + " x " +
                              std::to_string(h) + "\n";
        }
    }
    if (const auto* text = node.GetComponent<engine::Text>();
        text && text->visible && text->enabled && !text->text.empty()) {
        const float px = rect ? text->fontSize * canvasScale * rect->DrawnScale().y / dpr
                              : std::fabs(text->fontSize * node.WorldScale().y) * pixelsPerUnit /
                                    dpr;
        ++found.texts;
        if (px < MIN_TEXT_CSS - 0.01f) {
            found.failures +=
                "text " + node.name + " \"" + text->text + "\" " + std::to_string(px) + "\n";
        }
    }
    for (const auto& child : node.Children()) {
        MeasureFingerSizes(*child, canvasScale, pixelsPerUnit, dpr, found);
    }
}

}  // namespace kolbrisk::test
