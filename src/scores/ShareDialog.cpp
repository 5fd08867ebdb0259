#include "scores/ShareDialog.h"

#include <cmath>
#include <numbers>

#include "engine/RectTransform.h"

namespace kolbrisk::scores {

void ShareDialog::Update() {
    if (!visible || !indicator) {
        return;
    }
    indicator->rotation -= 1;  // negative turns clockwise on the screen
    // Interface images are drawn unrotated, so the turn is shown by where the dots stand.
    const auto& dots = indicator->Children();
    for (size_t i = 0; i < dots.size(); ++i) {
        auto* rect = dots[i]->GetComponent<engine::RectTransform>();
        if (!rect) {
            continue;
        }
        const float degrees =
            indicator->rotation + 360.0f * static_cast<float>(i) / static_cast<float>(dots.size());
        const float radians = degrees * std::numbers::pi_v<float> / 180;
        rect->anchoredPosition = {INDICATOR_RADIUS * std::cos(radians),
                                  INDICATOR_RADIUS * std::sin(radians)};
    }
}

}  // namespace kolbrisk::scores
