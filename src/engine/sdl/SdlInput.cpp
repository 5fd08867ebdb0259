// Event translation. SDL also reports each touch as a mouse event and may report the mouse as a
// touch; those copies are dropped so one press is never seen twice.
#include "engine/sdl/SdlInput.h"

namespace kolbrisk::engine {

namespace {

// Drawable pixels per window point on each axis, and the drawable height.
struct WindowScale {
    float x = 1;
    float y = 1;
    float pixelsHigh = 0;
};

// Falls back to a scale of 1 when a size is zero, which also keeps PixelsToWindow from dividing by
// zero.
WindowScale ScaleOf(SDL_Window* window) {
    int points = 0;
    int pointsHigh = 0;
    int pixels = 0;
    int pixelsHigh = 0;
    SDL_GetWindowSize(window, &points, &pointsHigh);
    SDL_GetWindowSizeInPixels(window, &pixels, &pixelsHigh);
    WindowScale scale;
    scale.x = points > 0 && pixels > 0 ? static_cast<float>(pixels) / points : 1;
    scale.y = pointsHigh > 0 && pixelsHigh > 0 ? static_cast<float>(pixelsHigh) / pointsHigh : 1;
    scale.pixelsHigh = static_cast<float>(pixelsHigh);
    return scale;
}

}  // namespace

// Scales points to pixels and flips y, as SDL counts down from the top and the result counts up
// from the bottom. In a window of 800x600 points and 1600x1200 pixels, (100, 50) becomes (200,
// 1100).
Vec2 SdlInput::WindowToPixels(SDL_Window* window, float x, float y) {
    const WindowScale s = ScaleOf(window);
    return {x * s.x, s.pixelsHigh - y * s.y};
}

// The inverse of WindowToPixels: with the same window, (200, 1100) gives (100, 50) again.
Vec2 SdlInput::PixelsToWindow(SDL_Window* window, Vec2 pixels) {
    const WindowScale s = ScaleOf(window);
    return {pixels.x / s.x, (s.pixelsHigh - pixels.y) / s.y};
}

// SDL gives touches as fractions of the window, so they are multiplied by the pixel size directly,
// without the point scale. At 1600x1200 pixels, (0.25, 0.25) becomes (400, 900).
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
    // A held key sends repeated key downs; dropping them makes one hold a single press with a
    // single release.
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
                const Vec2 p = WindowToPixels(_window, static_cast<float>(e.button.x),
                                              static_cast<float>(e.button.y));
                e.type == SDL_MOUSEBUTTONDOWN ? _input.QueuePointerDown(p)
                                              : _input.QueuePointerUp(p);
            }
            break;
        case SDL_MOUSEMOTION:
            if (e.motion.which != SDL_TOUCH_MOUSEID) {
                _input.QueuePointerMove(WindowToPixels(_window, static_cast<float>(e.motion.x),
                                                       static_cast<float>(e.motion.y)));
            }
            break;
        case SDL_FINGERDOWN:
            // The first finger down becomes the pointer, and further fingers are ignored until it
            // lifts.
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
            // Only the tracked finger ends the press. Another finger still on the screen does not
            // take over; it has to touch down again.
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

// Empties the whole queue, even past a quit event, so one frame may queue several inputs.
// SdlApp::Frame calls this before stepping the world and checks for quit right afterwards.
void SdlInput::PollEvents() {
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        Handle(event);
    }
}

}  // namespace kolbrisk::engine
