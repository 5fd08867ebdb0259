// Taps on interface controls as a player makes them: pointer events at the control's drawn
// centre in screen pixels, routed by the engine like real touches.
#pragma once

#include "engine/Math.h"

namespace kolbrisk::engine {
class Harness;
class Node;
}  // namespace kolbrisk::engine

namespace kolbrisk::test {

// A node's drawn rectangle in screen pixels (origin lower left).
engine::Rect ScreenRect(const engine::Node& node);
// The screen point of the centre of that rectangle.
engine::Vec2 ScreenCentre(const engine::Node& node);
// A press and a release at that point, a frame each.
void Tap(engine::Harness& h, const engine::Node& node);
// A press at `from`, a move to `to` and a release there, a frame each (screen pixels).
void Swipe(engine::Harness& h, engine::Vec2 from, engine::Vec2 to);

}  // namespace kolbrisk::test
