/*
 * Turns engine screen points and the Escape key into SDL mouse and key events and appends them to
 * SDL's queue. Pointer positions go through ToWindow first, and each event ends in Push, which
 * throws when SDL does not take it. Nothing reacts until the app next reads its queue, so a test
 * must let the app run a frame before it checks a result. No press state is kept between calls, so
 * the caller must order press, move and release itself.
 */
#include "SdlEvents.h"

#include <cmath>
#include <stdexcept>
#include <string>

#include "engine/sdl/SdlInput.h"

namespace kolbrisk::test {

namespace {

void Push(SDL_Event& event) {
    // SDL returns 0 for an event that a filter dropped and a negative number for an error, so both
    // end the test here.
    if (SDL_PushEvent(&event) != 1) {
        throw std::runtime_error(std::string("Cannot queue an SDL event: ") + SDL_GetError());
    }
}

}  // namespace

SDL_Point SdlEvents::ToWindow(engine::Vec2 screen) const {
    const engine::Vec2 p = engine::SdlInput::PixelsToWindow(_window, screen);
    // Rounds to the nearest point; a bare cast would cut 99.9996 down to 99.
    return {static_cast<int>(std::lround(p.x)), static_cast<int>(std::lround(p.y))};
}

void SdlEvents::Button(Uint32 type, engine::Vec2 screen) const {
    const SDL_Point p = ToWindow(screen);
    SDL_Event event{};
    event.type = type;
    event.button.windowID = SDL_GetWindowID(_window);
    event.button.which = 0;  // the mouse, not a touch reported as one
    event.button.button = SDL_BUTTON_LEFT;
    event.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    event.button.clicks = 1;
    event.button.x = p.x;
    event.button.y = p.y;
    Push(event);
}

void SdlEvents::Press(engine::Vec2 screen) const {
    Button(SDL_MOUSEBUTTONDOWN, screen);
}

void SdlEvents::Release(engine::Vec2 screen) const {
    Button(SDL_MOUSEBUTTONUP, screen);
}

void SdlEvents::Move(engine::Vec2 screen) const {
    const SDL_Point p = ToWindow(screen);
    SDL_Event event{};
    event.type = SDL_MOUSEMOTION;
    event.motion.windowID = SDL_GetWindowID(_window);
    event.motion.which = 0;
    // The left button is reported as held whether or not a Press came before, so a Move reads as a
    // drag, not a hover.
    event.motion.state = SDL_BUTTON_LMASK;
    event.motion.x = p.x;
    event.motion.y = p.y;
    Push(event);
}

void SdlEvents::Key(Uint32 type) const {
    SDL_Event event{};
    event.type = type;
    event.key.windowID = SDL_GetWindowID(_window);
    event.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    event.key.keysym.scancode = SDL_SCANCODE_ESCAPE;
    event.key.keysym.sym = SDLK_ESCAPE;
    Push(event);
}

void SdlEvents::BackDown() const {
    Key(SDL_KEYDOWN);
}

void SdlEvents::BackUp() const {
    Key(SDL_KEYUP);
}

}  // namespace kolbrisk::test
