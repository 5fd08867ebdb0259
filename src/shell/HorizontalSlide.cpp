/*
 * Drives one rectangle's anchorMin.x and anchorMax.x with a pair of tweens. Rest must run before
 * To, which throws without it and adds its offset to the stored rest anchors, so repeated offsets
 * replace each other and do not add up.
 */
#include "shell/HorizontalSlide.h"

#include <stdexcept>

#include "engine/Node.h"
#include "engine/RectTransform.h"
#include "engine/Tweens.h"

namespace kolbrisk::shell {

void HorizontalSlide::Rest(engine::RectTransform& rect) {
    _rect = &rect;
    _restMin = rect.anchorMin.x;
    _restMax = rect.anchorMax.x;
    _offset = 0;
}

engine::Tween HorizontalSlide::To(float offset, double duration, engine::Ease ease) {
    if (!_rect) {
        throw std::logic_error("A slide needs its rest place first");
    }
    _min.Kill();
    _max.Kill();
    _offset = offset;
    engine::RectTransform* rect = _rect;
    // With rest anchors 0.1 and 0.9, an offset of -1 aims at -0.9 and -0.1, which keeps the width
    // between them.
    _min = engine::DOFloat([rect] { return rect->anchorMin.x; },
                           [rect](const float& x) { rect->anchorMin.x = x; }, _restMin + offset,
                           duration, &rect->node())
               .SetEase(ease);
    _max = engine::DOFloat([rect] { return rect->anchorMax.x; },
                           [rect](const float& x) { rect->anchorMax.x = x; }, _restMax + offset,
                           duration, &rect->node())
               .SetEase(ease);
    return _max;
}

}  // namespace kolbrisk::shell
