// Routes the pointer to the interface once per frame, after input is read and before components
// update: presses, releases and drags go to the buttons and sliders under the topmost raycast
// target, and the game board asks whether the pointer is over the interface so that it can
// ignore touches meant for a button.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/Math.h"
#include "engine/Node.h"

namespace kolbrisk::engine {

class Button;
class Canvas;
class Image;
class Slider;
class World;

class InterfaceInput {
public:
    explicit InterfaceInput(World& world) : _world(world) {}

    // This frame's routing; the world runs it.
    void Step();

    // Whether the pointer is over an interface raycast target this frame.
    bool PointerOverInterface() const;
    // The topmost raycast target image under a screen point (pixels, origin lower left), or
    // null.
    const Image* Raycast(Vec2 screenPoint) const;

private:
    struct Handler {
        Button* button = nullptr;
        Slider* slider = nullptr;
    };
    // The control a hit belongs to: the nearest button or slider from the image's node up.
    static Handler HandlerOf(const Image* hit);
    void Press(Vec2 screenPoint);
    void Hold(Vec2 screenPoint);
    void Release(Vec2 screenPoint);
    Vec2 ToCanvas(const Slider& slider, Vec2 screenPoint) const;

    World& _world;
    Ref<Button> _pressed;
    Ref<Slider> _dragged;
    mutable std::vector<const Canvas*> _canvases;
    mutable int64_t _overFrame = -1;
    mutable bool _over = false;
};

}  // namespace kolbrisk::engine
