// The header's slides: in over 1 s after a delay, easing out; out over 0.5 s, easing in.
#include "game/TopHeader.h"

#include <stdexcept>

#include "engine/Node.h"
#include "engine/RectTransform.h"
#include "engine/Text.h"
#include "engine/Tweens.h"

namespace kolbrisk::game {

using engine::Ease;

void TopHeader::Awake() {
    _rectTransform = node().GetComponent<engine::RectTransform>();
    if (!_rectTransform || !canvas) {
        throw std::logic_error("Top header needs its rectangle and its canvas");
    }
}

float TopHeader::AboveScreen() const {
    return canvas->Bounds().height;
}

void TopHeader::ShowMode(const std::string& mode) {
    if (modeText) {
        modeText->text = mode;
        modeText->node().SetActive(!mode.empty());
    }
    if (bestCaption) {
        bestCaption->text = mode.empty() ? "BEST" : "DAY'S BEST";
    }
}

void TopHeader::Hide() {
    _hiding.Stop();
    node().SetActive(false);
}

void TopHeader::Show() {
    // A HideAnimation still waiting would switch the node off up to a second later, under a header
    // just shown.
    _hiding.Stop();
    node().SetActive(true);
}

void TopHeader::ShowAnimation(float delay) {
    Show();
    _slide.Kill();
    const engine::Vec2 rest = _rectTransform->anchoredPosition;
    _rectTransform->anchoredPosition = {rest.x, AboveScreen()};
    // Quick, so that the score and the buttons come with the board rather than after it.
    _slide = engine::DOAnchorPos(*_rectTransform, rest, DROP_IN_SECONDS)
                 .SetDelay(delay)
                 .SetEase(Ease::OutCubic);
    _droppingIn = true;
}

void TopHeader::StopDropIn() {
    // The flag tells a drop-in from a rise: both use _slide, and a rise under way is left alone.
    if (_droppingIn) {
        _slide.Kill();
        _droppingIn = false;
    }
}

engine::RoutineHandle TopHeader::HideAnimation() {
    _hiding.Stop();
    _hiding = StartRoutine(HideRoutine());
    return _hiding;
}

engine::Routine TopHeader::HideRoutine() {
    _slide.Kill();
    _droppingIn = false;
    const engine::Vec2 from = _rectTransform->anchoredPosition;
    _slide =
        engine::DOAnchorPos(*_rectTransform, {from.x, AboveScreen()}, 0.5).SetEase(Ease::InCubic);
    // Twice the slide's 0.5 s, so the header has left the screen before its node goes off. Show
    // and Hide stop this wait.
    co_await engine::WaitForSeconds{1};
    node().SetActive(false);
}

}  // namespace kolbrisk::game
