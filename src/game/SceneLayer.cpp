// The cover's fade.
#include "game/SceneLayer.h"

#include <stdexcept>

#include "engine/Node.h"
#include "engine/RectTransform.h"
#include "engine/Tweens.h"

namespace kolbrisk::game {

// Awake keeps the image's scene colour and a zero-alpha copy of it, the two ends of the fade that
// ShowAnimation starts.
void SceneLayer::Awake() {
    _image = node().GetComponent<engine::Image>();
    if (!_image) {
        throw std::logic_error("Scene layer needs an image");
    }
    _color = _image->color;
    _colorTransparent = {_color.r, _color.g, _color.b, 0};
}

void SceneLayer::Hide() {
    // A fade left running would go on changing the colour of the hidden image.
    _fade.Kill();
    node().SetActive(false);
}

void SceneLayer::Show() {
    node().SetActive(true);
}

void SceneLayer::ShowAnimation() {
    Show();
    _fade.Kill();
    _image->color = _colorTransparent;
    _fade = engine::DOColor(*_image, _color, 1).SetEase(engine::Ease::OutCubic);
}

}  // namespace kolbrisk::game
