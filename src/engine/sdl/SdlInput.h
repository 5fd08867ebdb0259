// Turns SDL events into the engine's input: the left mouse button and the first finger are the
// pointer (in drawable pixels, origin lower left), Escape, Backspace and the phone's back key
// are the back key, and closing the window asks the platform to quit.
#pragma once

#include <SDL.h>

#include <optional>

#include "engine/Input.h"
#include "engine/Math.h"
#include "engine/Platform.h"

namespace kolbrisk::engine {

class SdlInput {
public:
    SdlInput(SDL_Window* window, Input& input, Platform& platform)
        : _window(window), _input(input), _platform(platform) {}

    // Window points (origin top left) and drawable pixels (origin bottom left), both ways.
    static Vec2 WindowToPixels(SDL_Window* window, float x, float y);
    static Vec2 PixelsToWindow(SDL_Window* window, Vec2 pixels);

    void Handle(const SDL_Event& event);
    // Handles every event waiting in SDL's queue.
    void PollEvents();

private:
    // A finger's position as fractions of the window.
    Vec2 FromTouch(float x, float y) const;
    void Key(const SDL_KeyboardEvent& key);

    SDL_Window* _window;
    Input& _input;
    Platform& _platform;
    std::optional<SDL_FingerID> _finger;
};

}  // namespace kolbrisk::engine
