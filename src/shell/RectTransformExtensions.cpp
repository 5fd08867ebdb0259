/*
 * Moves a rectangle by an offset, either at once or through tweens. Each tween's target is the
 * current value plus the offset, computed at the call, so a call made halfway through an earlier
 * slide counts from the halfway value.
 */
#include "shell/RectTransformExtensions.h"

#include "engine/Tweens.h"

namespace kolbrisk::shell {

void MoveAnchorsBy(engine::RectTransform& rect, engine::Vec2 by) {
    rect.anchorMin = rect.anchorMin + by;
    rect.anchorMax = rect.anchorMax + by;
}

engine::Tween DOAnchorMinBy(engine::RectTransform& rect, engine::Vec2 by, double duration) {
    return engine::DOAnchorMin(rect, rect.anchorMin + by, duration);
}

engine::Tween DOAnchorMaxBy(engine::RectTransform& rect, engine::Vec2 by, double duration) {
    return engine::DOAnchorMax(rect, rect.anchorMax + by, duration);
}

void MoveAnchoredPositionBy(engine::RectTransform& rect, engine::Vec2 by) {
    rect.anchoredPosition = rect.anchoredPosition + by;
}

engine::Tween DOAnchorsBy(engine::RectTransform& rect, engine::Vec2 by, double duration,
                          engine::Ease ease) {
    // Both tweens get the same duration and easing, so the distance between the anchors is kept
    // during the slide.
    DOAnchorMinBy(rect, by, duration).SetEase(ease);
    return DOAnchorMaxBy(rect, by, duration).SetEase(ease);
}

}  // namespace kolbrisk::shell
