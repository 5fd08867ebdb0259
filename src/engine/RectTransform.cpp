/*
 * Computes interface layout on demand from anchors, pivots and the node tree, caching nothing, so
 * a changed field shows in the next query. CanvasRect() places a rectangle inside ParentRect(),
 * which in turn asks the nearest ancestor, so one query climbs until a canvas or the top ends it.
 * DrawnRect() then lays the node scales over that result, which layout itself ignores.
 */
#include "engine/RectTransform.h"

#include <cmath>

#include "engine/Node.h"
#include "engine/Platform.h"
#include "engine/World.h"

namespace kolbrisk::engine {

Rect RectTransform::ParentRect() const {
    for (Node* p = node().Parent(); p; p = p->Parent()) {
        // Ancestors with neither component are passed over. A node carrying both answers with its
        // RectTransform.
        if (auto* rect = p->GetComponent<RectTransform>()) {
            return rect->CanvasRect();
        }
        if (auto* canvas = p->GetComponent<Canvas>()) {
            return canvas->Bounds();
        }
    }
    // With no canvas above, one unit is one screen pixel.
    const Camera& camera = world().camera();
    return {0, 0, static_cast<float>(camera.screenWidth), static_cast<float>(camera.screenHeight)};
}

Rect RectTransform::CanvasRect() const {
    const Rect parent = ParentRect();
    const Vec2 aMin{parent.x + parent.width * anchorMin.x, parent.y + parent.height * anchorMin.y};
    const Vec2 aMax{parent.x + parent.width * anchorMax.x, parent.y + parent.height * anchorMax.y};
    // Equal anchors leave sizeDelta as the whole size; anchors 0 and 1 in a parent 1000 wide with
    // sizeDelta -40 give 960.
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
    // Moving the pivot by this share keeps OffsetMax() fixed: with pivot 0.5, size 100 and
    // position 0, setting -30 gives size 80, position 10 and an upper offset still 50.
    anchoredPosition = anchoredPosition + Vec2{by.x * (1 - pivot.x), by.y * (1 - pivot.y)};
}

void RectTransform::SetOffsetMax(Vec2 offset) {
    const Vec2 by = offset - OffsetMax();
    sizeDelta = sizeDelta + by;
    anchoredPosition = anchoredPosition + Vec2{by.x * pivot.x, by.y * pivot.y};
}

namespace {

template <class F>
void ForEachScaledRect(const RectTransform& rect, F&& visit) {
    for (const Node* n = &rect.node(); n; n = n->Parent()) {
        // The canvas ends the walk before its own node's scale is looked at.
        if (n->GetComponent<Canvas>()) {
            return;
        }
        const auto* r = n->GetComponent<RectTransform>();
        if (r && (n->localScale.x != 1 || n->localScale.y != 1)) {
            visit(*r, Vec2{n->localScale.x, n->localScale.y});
        }
    }
}

}  // namespace

Rect RectTransform::DrawnRect() const {
    Rect drawn = CanvasRect();
    // Runs from the innermost node outwards, as each outer scale must act on the already scaled
    // result. A left edge at 50 with the pivot at 100 and scale 2 lands at 0.
    ForEachScaledRect(*this, [&drawn](const RectTransform& r, Vec2 scale) {
        const Rect layout = r.CanvasRect();
        const Vec2 about{layout.x + layout.width * r.pivot.x, layout.y + layout.height * r.pivot.y};
        drawn = {about.x + (drawn.x - about.x) * scale.x, about.y + (drawn.y - about.y) * scale.y,
                 drawn.width * scale.x, drawn.height * scale.y};
    });
    return drawn;
}

Vec2 RectTransform::DrawnScale() const {
    Vec2 product{1, 1};
    ForEachScaledRect(*this, [&product](const RectTransform&, Vec2 scale) {
        product = {product.x * scale.x, product.y * scale.y};
    });
    return product;
}

float Canvas::ScaleFactor() const {
    const Camera& camera = world().camera();
    const float w = static_cast<float>(camera.screenWidth) / referenceResolution.x;
    const float h = static_cast<float>(camera.screenHeight) / referenceResolution.y;
    // Equals the square root of w * h: ratios 2 and 1 give about 1.41.
    return std::pow(2.0f, 0.5f * std::log2(w) + 0.5f * std::log2(h));
}

Rect Canvas::Bounds() const {
    const Camera& camera = world().camera();
    const float scale = ScaleFactor();
    return {0, 0, static_cast<float>(camera.screenWidth) / scale,
            static_cast<float>(camera.screenHeight) / scale};
}

}  // namespace kolbrisk::engine
