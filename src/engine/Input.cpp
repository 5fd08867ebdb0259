#include "engine/Input.h"

namespace kolbrisk::engine {

void Input::BeginFrame() {
    _pointerPressed = false;
    _pointerReleased = false;
    _backPressed = false;
    for (const Event& e : _queue) {
        switch (e.kind) {
            case Kind::PointerDown:
                _pointerPressed = !_pointerHeld;
                _pointerHeld = true;
                _pointerPosition = e.point;
                _pressPosition = e.point;
                break;
            case Kind::PointerMove:
                _pointerPosition = e.point;
                break;
            case Kind::PointerUp:
                _pointerReleased = _pointerHeld;
                _pointerHeld = false;
                _pointerPosition = e.point;
                break;
            case Kind::BackDown:
                _backPressed = !_backHeld;
                _backHeld = true;
                break;
            case Kind::BackUp:
                _backHeld = false;
                break;
        }
    }
    _queue.clear();
}

}  // namespace kolbrisk::engine
