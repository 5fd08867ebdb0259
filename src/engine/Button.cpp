// The button's look; the clicks come from InterfaceInput.
#include "engine/Button.h"

#include "engine/Node.h"
#include "engine/RectTransform.h"

namespace kolbrisk::engine {

Color Button::StateColor() const {
    if (!interactable) {
        return disabledColor;
    }
    return IsPressed() ? pressedColor : normalColor;
}

void Button::Update() {
    if (auto* image = node().GetComponent<Image>()) {
        image->tint = StateColor();
    }
}

}  // namespace kolbrisk::engine
