#include "shell/ButtonColorToTextColor.h"

#include <stdexcept>

#include "engine/RectTransform.h"
#include "engine/Text.h"

namespace kolbrisk::shell {

void ButtonColorToTextColor::Start() {
    _text = node().GetComponent<engine::Text>();
    if (!_text || !buttonImage) {
        throw std::logic_error("ButtonColorToTextColor needs a Text and its button's Image");
    }
    _baseColor = _text->color;
    _color = buttonImage->tint;
}

// The tint is what the button's state changes; the image's own colour is the face, which the
// label must not take.
void ButtonColorToTextColor::Update() {
    const engine::Color tint = buttonImage->tint;
    if (tint == _color) {
        return;
    }
    _color = tint;
    _text->color = {_baseColor.r * tint.r, _baseColor.g * tint.g, _baseColor.b * tint.b,
                    _baseColor.a * tint.a};
}

}  // namespace kolbrisk::shell
