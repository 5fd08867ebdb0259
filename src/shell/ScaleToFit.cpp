// Measured every frame from the parent, so a resized window is followed at once; a stretched
// axis grows by the inverse of the scale so that, shrunk, it still spans its parent.
#include "shell/ScaleToFit.h"

#include <algorithm>
#include <stdexcept>

#include "engine/Node.h"
#include "engine/RectTransform.h"

namespace kolbrisk::shell {

void ScaleToFit::Fit() {
    auto* rect = node().GetComponent<engine::RectTransform>();
    if (!rect) {
        throw std::logic_error("ScaleToFit needs a RectTransform on its node");
    }
    const engine::Rect parent = rect->ParentRect();
    if (parent.width <= 0 || parent.height <= 0) {
        return;
    }
    _scale = std::min({1.0f, parent.width / designSize.x, parent.height / designSize.y});
    const engine::Vec2 span{(rect->anchorMax.x - rect->anchorMin.x) * parent.width,
                            (rect->anchorMax.y - rect->anchorMin.y) * parent.height};
    if (span.x > 0) {
        rect->sizeDelta.x = span.x / _scale - span.x;
    }
    if (span.y > 0) {
        rect->sizeDelta.y = span.y / _scale - span.y;
    }
    node().localScale = {_scale, _scale, 1};
}

}  // namespace kolbrisk::shell
