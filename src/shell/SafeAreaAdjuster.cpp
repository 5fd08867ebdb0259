/*
 * Clips the anchors of the node's rectangle to the fractions held by ScreenSafeArea, leaving them
 * untouched when those are not valid.
 */
#include "shell/SafeAreaAdjuster.h"

#include <algorithm>
#include <stdexcept>

#include "engine/Node.h"
#include "engine/RectTransform.h"
#include "shell/ScreenSafeArea.h"

namespace kolbrisk::shell {

void SafeAreaAdjuster::Awake() {
    const ScreenSafeArea& safeArea = ScreenSafeArea::Get();
    auto* rect = node().GetComponent<engine::RectTransform>();
    if (!rect) {
        throw std::logic_error("SafeAreaAdjuster needs a RectTransform on its node");
    }
    if (!safeArea.Valid) {
        return;
    }
    // Raising the minimum and lowering the maximum can only shrink the panel: anchors from 0 to 1
    // with a safe range of 0.05 to 0.95 become 0.05 to 0.95.
    rect->anchorMin = {std::max(rect->anchorMin.x, safeArea.Min.x),
                       std::max(rect->anchorMin.y, safeArea.Min.y)};
    rect->anchorMax = {std::min(rect->anchorMax.x, safeArea.Max.x),
                       std::min(rect->anchorMax.y, safeArea.Max.y)};
}

}  // namespace kolbrisk::shell
