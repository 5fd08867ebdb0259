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
    _written = _text->color;
}

// The tint is what the button's state changes; the image's own colour is the face, which the
// label must not take. A colour someone else gives the label (a selected tab's) becomes its own
// colour, still dimmed while the button is.
void ButtonColorToTextColor::Update() {
    if (!(_text->color == _written)) {
        _baseColor = _text->color;
    }
    const engine::Color tint = buttonImage->tint;
    _written = {_baseColor.r * tint.r, _baseColor.g * tint.g, _baseColor.b * tint.b,
                _baseColor.a * tint.a};
    _text->color = _written;
}

}  // namespace kolbrisk::shell
