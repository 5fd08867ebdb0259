// Draws a frame only when it would look different from the last one drawn, and tells the loop
// when the screen has been still for a few frames, so the loop can slow down until something
// moves or the player does something. A still menu then costs a few world steps a second
// instead of sixty full redraws.
#pragma once

#include <cstdint>

#include "engine/FrameSignature.h"
#include "engine/World.h"

namespace kolbrisk::engine {

class IdleRenderer : public Renderer {
public:
    // Unchanged frames in a row before the screen counts as still.
    static constexpr int STILL_FRAMES_BEFORE_IDLE = 3;

    explicit IdleRenderer(Renderer& renderer) : _renderer(renderer) {}

    void Draw(const World& world) override;

    // The next frame is drawn whatever it shows (the window was exposed or resized, something
    // is drawn over the world).
    void ForceRedraw() { _forced = true; }
    // The player did something: the loop runs at full rate until the screen is still again.
    void Wake() { _stillFrames = 0; }

    // Whether the latest Draw drew (and the frame is to be presented).
    bool Drew() const { return _drew; }
    bool Idle() const { return _stillFrames >= STILL_FRAMES_BEFORE_IDLE; }

private:
    Renderer& _renderer;
    FrameSignature _signature;
    uint64_t _lastDrawn = 0;
    bool _anyDrawn = false;
    bool _forced = false;
    bool _drew = false;
    int _stillFrames = 0;
};

}  // namespace kolbrisk::engine
