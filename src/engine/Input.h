// Pointer and back-key state for one frame. Backends and tests queue events; the loop applies
// them at the start of each frame, so every component of a frame sees the same state.
#pragma once

#include <vector>

#include "engine/Math.h"

namespace kolbrisk::engine {

class Input {
public:
    // This frame's state. Screen points are pixels with the origin at the lower left.
    bool PointerPressed() const { return _pointerPressed; }
    bool PointerHeld() const { return _pointerHeld; }
    bool PointerReleased() const { return _pointerReleased; }
    // The last point the pointer was seen at this frame.
    Vec2 PointerPosition() const { return _pointerPosition; }
    // Where the present (or last) press went down. A fast finger can press and move within one
    // frame; what the press picks belongs to this point, not to where the pointer went after.
    Vec2 PointerPressPosition() const { return _pressPosition; }
    bool BackPressed() const { return _backPressed; }
    bool BackHeld() const { return _backHeld; }

    // Feeding, by a backend or a script; takes effect at the next frame.
    void QueuePointerDown(Vec2 screenPoint) { _queue.push_back({Kind::PointerDown, screenPoint}); }
    void QueuePointerMove(Vec2 screenPoint) { _queue.push_back({Kind::PointerMove, screenPoint}); }
    void QueuePointerUp(Vec2 screenPoint) { _queue.push_back({Kind::PointerUp, screenPoint}); }
    void QueueBackDown() { _queue.push_back({Kind::BackDown, {}}); }
    void QueueBackUp() { _queue.push_back({Kind::BackUp, {}}); }

    // Applies the queued events as this frame's state.
    void BeginFrame();

private:
    enum class Kind { PointerDown, PointerMove, PointerUp, BackDown, BackUp };
    struct Event {
        Kind kind;
        Vec2 point;
    };
    std::vector<Event> _queue;
    bool _pointerPressed = false;
    bool _pointerHeld = false;
    bool _pointerReleased = false;
    Vec2 _pointerPosition;
    Vec2 _pressPosition;
    bool _backPressed = false;
    bool _backHeld = false;
};

}  // namespace kolbrisk::engine
