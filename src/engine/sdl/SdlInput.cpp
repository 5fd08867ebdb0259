// Event translation. SDL also reports each touch as a mouse event and may report the mouse as a
// touch; those copies are dropped so one press is never seen twice.
#include "engine/sdl/SdlInput.h"

namespace kolbrisk::engine {

Vec2 SdlInput::FromWindow(float x, float y) const {
    int points = 0;
    int pointsHigh = 0;
    int pixels = 0;
    int pixelsHigh = 0;
    SDL_GetWindowSize(_window, &points, &pointsHigh);
    SDL_GetWindowSizeInPixels(_window, &pixels, &pixelsHigh);
    const float sx = points > 0 ? static_cast<float>(pixels) / points : 1;
    const float sy = pointsHigh > 0 ? static_cast<float>(pixelsHigh) / pointsHigh : 1;
    return {x * sx, static_cast<float>(pixelsHigh) - y * sy};
}

Vec2 SdlInput::FromTouch(float x, float y) const {
    int pixels = 0;
    int pixelsHigh = 0;
    SDL_GetWindowSizeInPixels(_window, &pixels, &pixelsHigh);
    return {x * static_cast<float>(pixels), (1 - y) * static_cast<float>(pixelsHigh)};
}

void SdlInput::Key(const SDL_KeyboardEvent& key) {
    const SDL_Scancode code = key.keysym.scancode;
    if (code != SDL_SCANCODE_ESCAPE && code != SDL_SCANCODE_BACKSPACE &&
        code != SDL_SCANCODE_AC_BACK) {
        return;
    }
    if (key.type == SDL_KEYUP) {
        _input.QueueBackUp();
    } else if (!key.repeat) {
        _input.QueueBackDown();
    }
}

void SdlInput::Handle(const SDL_Event& e) {
    switch (e.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT) {
                const Vec2 p =
                    FromWindow(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
                e.type == SDL_MOUSEBUTTONDOWN ? _input.QueuePointerDown(p)
                                              : _input.QueuePointerUp(p);
            }
            break;
        case SDL_MOUSEMOTION:
            if (e.motion.which != SDL_TOUCH_MOUSEID) {
                _input.QueuePointerMove(
                    FromWindow(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)));
            }
            break;
        case SDL_FINGERDOWN:
            if (!_finger && e.tfinger.touchId != SDL_MOUSE_TOUCHID) {
                _finger = e.tfinger.fingerId;
                _input.QueuePointerDown(FromTouch(e.tfinger.x, e.tfinger.y));
            }
            break;
        case SDL_FINGERMOTION:
            if (_finger == e.tfinger.fingerId && e.tfinger.touchId != SDL_MOUSE_TOUCHID) {
                _input.QueuePointerMove(FromTouch(e.tfinger.x, e.tfinger.y));
            }
            break;
        case SDL_FINGERUP:
            if (_finger == e.tfinger.fingerId && e.tfinger.touchId != SDL_MOUSE_TOUCHID) {
                _finger.reset();
                _input.QueuePointerUp(FromTouch(e.tfinger.x, e.tfinger.y));
            }
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            Key(e.key);
            break;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_CLOSE) {
                _platform.Quit();
            }
            break;
        case SDL_QUIT:
            _platform.Quit();
            break;
        default:
            break;
    }
}

void SdlInput::PollEvents() {
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        Handle(event);
    }
}

}  // namespace kolbrisk::engine
