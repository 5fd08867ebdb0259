#include "shell/Logo.h"

#include <stdexcept>

#include "engine/Node.h"
#include "engine/RectTransform.h"
#include "engine/Text.h"
#include "engine/Tweens.h"
#include "shell/ColorExtensions.h"
#include "shell/RectTransformExtensions.h"

namespace kolbrisk::shell {

using engine::Ease;

void Logo::Awake() {
    _rect = node().GetComponent<engine::RectTransform>();
    _text = node().GetComponent<engine::Text>();
    if (!_rect || !_text) {
        throw std::logic_error("The logo needs a RectTransform and a Text");
    }
    _colorOpaque = _text->color;
    _colorTransparent = CopyWithAlpha(_colorOpaque, 0);
    _anchoredPositionInitial = _rect->anchoredPosition;
}

void Logo::ShowStartup() {
    node().SetActive(true);
    const float parentHeight = _rect->ParentRect().height;
    const float height = _rect->CanvasRect().height;
    _rect->anchoredPosition.y = -(parentHeight / 2 - height / 2);
    _text->color = _colorTransparent;
    _showTweens = {
        engine::DOColor(*_text, _colorOpaque, 1).SetEase(Ease::InCubic),
        engine::DOAnchorPos(*_rect, _anchoredPositionInitial, 1).SetEase(Ease::OutCubic).SetDelay(0.8)};
}

void Logo::ShowFromTop() {
    node().SetActive(true);
    MoveAnchorsBy(*_rect, {0, slideYBy});
    _showTweens = {DOAnchorMinBy(*_rect, {0, -slideYBy}, 0.5).SetEase(Ease::OutCubic),
                   DOAnchorMaxBy(*_rect, {0, -slideYBy}, 0.5).SetEase(Ease::OutCubic)};
}

void Logo::FinishShow() {
    for (engine::Tween& tween : _showTweens) {
        tween.Complete();
    }
    _showTweens.clear();
}

void Logo::Hide() {
    DOAnchorsBy(*_rect, {0, slideYBy}, 0.5, Ease::InCubic);
}

}  // namespace kolbrisk::shell
