// A pressable interface control beside an Image on its node. A click is a press and a release
// over the same button while it is the topmost target; the button's state tints its image.
#pragma once

#include <functional>

#include "engine/Component.h"
#include "engine/Math.h"

namespace kolbrisk::engine {

class Button : public Component {
public:
    bool interactable = true;
    // Tints of the image in each state; the image's own colour is multiplied by them.
    Color normalColor;
    Color pressedColor{0.78f, 0.78f, 0.78f, 1};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    std::function<void()> onClick;

    // Held down by the pointer, which is still over it.
    bool IsPressed() const { return _held && _pointerInside; }
    // The tint of the current state.
    Color StateColor() const;

    void Update() override;

private:
    friend class InterfaceInput;
    bool _held = false;
    bool _pointerInside = false;
};

}  // namespace kolbrisk::engine
