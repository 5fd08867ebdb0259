#include "shell/Buttons.h"

#include <stdexcept>

#include "engine/Node.h"
#include "engine/RectTransform.h"
#include "shell/RectTransformExtensions.h"

namespace kolbrisk::shell {

using engine::Ease;

void Buttons::Awake() {
    _rect = node().GetComponent<engine::RectTransform>();
    if (!_rect) {
        throw std::logic_error("The button row needs a RectTransform");
    }
    _slide.Rest(*_rect);
}

void Buttons::Show() {
    node().SetActive(true);
    MoveAnchorsBy(*_rect, {0, -slideYBy});
    _showTweens = {DOAnchorMinBy(*_rect, {0, slideYBy}, 0.5).SetEase(Ease::OutCubic),
                   DOAnchorMaxBy(*_rect, {0, slideYBy}, 0.5).SetEase(Ease::OutCubic)};
}

void Buttons::FinishShow() {
    for (engine::Tween& tween : _showTweens) {
        tween.Complete();
    }
    _showTweens.clear();
}

void Buttons::Hide() {
    // The node stays active after sliding out.
    DOAnchorsBy(*_rect, {0, -slideYBy}, 0.5, Ease::InCubic);
}

void Buttons::SlideTo(float offset) {
    _slide.To(offset, 0.5, Ease::InOutCubic);
}

}  // namespace kolbrisk::shell
