#include "engine/RectTransform.h"

#include <cmath>

#include "engine/Node.h"
#include "engine/Platform.h"
#include "engine/World.h"

namespace kolbrisk::engine {

Rect RectTransform::ParentRect() const {
    for (Node* p = node().Parent(); p; p = p->Parent()) {
        if (auto* rect = p->GetComponent<RectTransform>()) {
            return rect->CanvasRect();
        }
        if (auto* canvas = p->GetComponent<Canvas>()) {
            return canvas->Bounds();
        }
    }
    const Camera& camera = world().camera();
    return {0, 0, static_cast<float>(camera.screenWidth), static_cast<float>(camera.screenHeight)};
}

Rect RectTransform::CanvasRect() const {
    const Rect parent = ParentRect();
    const Vec2 aMin{parent.x + parent.width * anchorMin.x, parent.y + parent.height * anchorMin.y};
    const Vec2 aMax{parent.x + parent.width * anchorMax.x, parent.y + parent.height * anchorMax.y};
    const Vec2 size{aMax.x - aMin.x + sizeDelta.x, aMax.y - aMin.y + sizeDelta.y};
    const Vec2 pivotPoint{aMin.x + (aMax.x - aMin.x) * pivot.x + anchoredPosition.x,
                          aMin.y + (aMax.y - aMin.y) * pivot.y + anchoredPosition.y};
    return {pivotPoint.x - size.x * pivot.x, pivotPoint.y - size.y * pivot.y, size.x, size.y};
}

Vec2 RectTransform::OffsetMin() const {
    return {anchoredPosition.x - sizeDelta.x * pivot.x, anchoredPosition.y - sizeDelta.y * pivot.y};
}

Vec2 RectTransform::OffsetMax() const {
    return {anchoredPosition.x + sizeDelta.x * (1 - pivot.x),
            anchoredPosition.y + sizeDelta.y * (1 - pivot.y)};
}

void RectTransform::SetOffsetMin(Vec2 offset) {
    const Vec2 by = offset - OffsetMin();
    sizeDelta = sizeDelta - by;
    anchoredPosition = anchoredPosition + Vec2{by.x * (1 - pivot.x), by.y * (1 - pivot.y)};
}

void RectTransform::SetOffsetMax(Vec2 offset) {
    const Vec2 by = offset - OffsetMax();
    sizeDelta = sizeDelta + by;
    anchoredPosition = anchoredPosition + Vec2{by.x * pivot.x, by.y * pivot.y};
}

float Canvas::ScaleFactor() const {
    const Camera& camera = world().camera();
    const float w = static_cast<float>(camera.screenWidth) / referenceResolution.x;
    const float h = static_cast<float>(camera.screenHeight) / referenceResolution.y;
    return std::pow(2.0f, 0.5f * std::log2(w) + 0.5f * std::log2(h));
}

Rect Canvas::Bounds() const {
    const Camera& camera = world().camera();
    const float scale = ScaleFactor();
    return {0, 0, static_cast<float>(camera.screenWidth) / scale,
            static_cast<float>(camera.screenHeight) / scale};
}

}  // namespace kolbrisk::engine
