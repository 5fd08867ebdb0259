// Moving interface rectangles by fractions of their parent: the anchors of a panel are what the
// dialogs, menus and headers slide.
#pragma once

#include "engine/Math.h"
#include "engine/RectTransform.h"
#include "engine/Tween.h"

namespace kolbrisk::shell {

// Adds `by` to both anchors at once, which moves the panel by fractions of its parent's size.
void MoveAnchorsBy(engine::RectTransform& rect, engine::Vec2 by);
// A tween of the anchor minimum from its value now to that value + `by`.
engine::Tween DOAnchorMinBy(engine::RectTransform& rect, engine::Vec2 by, double duration);
// A tween of the anchor maximum from its value now to that value + `by`.
engine::Tween DOAnchorMaxBy(engine::RectTransform& rect, engine::Vec2 by, double duration);
void MoveAnchoredPositionBy(engine::RectTransform& rect, engine::Vec2 by);
// Both anchor tweens by `by` with one easing; returns the anchor-maximum one, which the slides
// wait on.
engine::Tween DOAnchorsBy(engine::RectTransform& rect, engine::Vec2 by, double duration,
                          engine::Ease ease);

}  // namespace kolbrisk::shell
