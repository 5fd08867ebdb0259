/*
 * Finds where an interface node is drawn on the screen and queues pointer events there, stepping
 * the world after each one so that press, move and release fall in separate frames.
 */
#include "support/InterfaceTaps.h"

#include <stdexcept>

#include "engine/Node.h"
#include "engine/RectTransform.h"
#include "engine/headless/Harness.h"

namespace kolbrisk::test {

engine::Rect ScreenRect(const engine::Node& node) {
    const auto* rect = node.GetComponent<engine::RectTransform>();
    const engine::Canvas* canvas = nullptr;
    // Starts at the node itself and climbs to the nearest canvas, whose scale turns canvas units
    // into pixels. A node without a rectangle or a canvas above it throws.
    for (const engine::Node* n = &node; n && !canvas; n = n->Parent()) {
        canvas = n->GetComponent<engine::Canvas>();
    }
    if (!rect || !canvas) {
        throw std::logic_error("Not an interface node: " + node.name);
    }
    const engine::Rect r = rect->DrawnRect();
    const float scale = canvas->ScaleFactor();
    return {r.x * scale, r.y * scale, r.width * scale, r.height * scale};
}

engine::Vec2 ScreenCentre(const engine::Node& node) {
    const engine::Rect r = ScreenRect(node);
    return {r.x + r.width / 2, r.y + r.height / 2};
}

void Tap(engine::Harness& h, const engine::Node& node) {
    // Taken once, so the release hits the same point even if the press resizes or moves the
    // control.
    const engine::Vec2 point = ScreenCentre(node);
    h.world.input().QueuePointerDown(point);
    h.Step();
    h.world.input().QueuePointerUp(point);
    h.Step();
}

void Swipe(engine::Harness& h, engine::Vec2 from, engine::Vec2 to) {
    h.world.input().QueuePointerDown(from);
    h.Step();
    // The whole distance is covered in one move, with no points in between.
    h.world.input().QueuePointerMove(to);
    h.Step();
    h.world.input().QueuePointerUp(to);
    h.Step();
}

}  // namespace kolbrisk::test
