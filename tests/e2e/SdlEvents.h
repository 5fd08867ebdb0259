// Input as the player makes it on the desktop: mouse and key events put into SDL's own queue, so
// the app reads them through its real event loop and input translation.
#pragma once

#include <SDL.h>

#include "engine/Math.h"

namespace kolbrisk::test {

class SdlEvents {
public:
    explicit SdlEvents(SDL_Window* window) : _window(window) {}

    // Screen points are the engine's: drawable pixels, origin lower left.
    void Press(engine::Vec2 screen) const;
    void Move(engine::Vec2 screen) const;
    void Release(engine::Vec2 screen) const;
    // The desktop's back key, Escape.
    void BackDown() const;
    void BackUp() const;

private:
    // Drawable pixels to window points (origin top left), as mouse events carry them.
    SDL_Point ToWindow(engine::Vec2 screen) const;
    void Button(Uint32 type, engine::Vec2 screen) const;
    void Key(Uint32 type) const;

    SDL_Window* _window;
};

}  // namespace kolbrisk::test
