#include "shell/PlayButton.h"

#include <stdexcept>

#include "engine/Node.h"
#include "engine/RectTransform.h"
#include "engine/Tweens.h"
#include "shell/ColorExtensions.h"
#include "shell/TweenExtensions.h"

namespace kolbrisk::shell {

using engine::Ease;

void PlayButton::Awake() {
    _image = node().GetComponent<engine::Image>();
    auto* rect = node().GetComponent<engine::RectTransform>();
    if (!_image || !rect) {
        throw std::logic_error("The play button needs a RectTransform and an Image");
    }
    _color = _image->color;
    _colorTransparent = CopyWithAlpha(_color, 0);
    _slide.Rest(*rect);
}

void PlayButton::Show() {
    StartRoutine(ShowRoutine());
}

bool PlayButton::Seen() const {
    return Ready() || (Appearing() && _image->color.a >= 0.5f * _color.a);
}

bool PlayButton::Appearing() const {
    return !_ready && !_hiding && !_showTweens.empty();
}

void PlayButton::FinishShow() {
    if (!Appearing()) {
        return;
    }
    for (engine::Tween& tween : _showTweens) {
        tween.Complete();
    }
    _ready = true;
}

engine::Routine PlayButton::ShowRoutine() {
    engine::Node& button = node();
    button.SetActive(true);
    _ready = false;
    _image->color = _colorTransparent;
    button.localScale = {0, 0, 1};
    _showTweens.push_back(engine::DOColor(*_image, _color, 2).SetEase(Ease::InCubic));
    engine::Tween scale = engine::DOScale(button, {1, 1, 1}, 2).SetEase(Ease::OutCubic);
    _showTweens.push_back(scale);
    // Until the scale is done, in its time or finished early by FinishShow.
    co_await scale;
    if (_hiding) {
        co_return;
    }
    _ready = true;
    engine::Sequence pulse = engine::NewSequence();
    pulse.AppendInterval(0.5)
        .Append(engine::DOScale(button, {1.1f, 1.1f, 1}, 2).SetEase(Ease::Linear))
        .Append(engine::DOScale(button, {1, 1, 1}, 1).SetEase(Ease::Linear));
    pulse.SetEase(Ease::OutExpo).SetLoops(-1);
    _showTweens.push_back(pulse);
}

void PlayButton::Hide() {
    _hiding = true;
    // Entrance and pulse drive the same colour and scale as the exit, so they stop first.
    KillPlayingTweens(_showTweens);
    engine::DOColor(*_image, _colorTransparent, 0.5).SetEase(Ease::OutCubic);
    engine::DOScale(node(), {2, 2, 1}, 0.5).SetEase(Ease::OutCubic);
}

void PlayButton::SlideTo(float offset) {
    _slide.To(offset, 0.5, Ease::InOutCubic);
}

}  // namespace kolbrisk::shell
