// The combo banner's pop-up: bounce in, hold, shrink out, all sped up with the animations.
#include "game/ComboIndicator.h"

#include <string>

#include "engine/Node.h"
#include "engine/Text.h"
#include "engine/Tweens.h"
#include "rules/AnimationSpeed.h"

namespace kolbrisk::game {

using engine::Ease;

void ComboIndicator::Awake() {
    node().SetActive(false);
}

void ComboIndicator::ShowCombo(int multiplier) {
    // A banner still on screen gives way to the new one.
    _display.Stop();
    _scale.Kill();
    if (text) {
        text->text = "COMBO\nX " + std::to_string(multiplier);
    }
    node().SetActive(true);
    visible = true;
    _display = StartRoutine(ShowAndHide());
}

engine::Routine ComboIndicator::ShowAndHide() {
    const double s = rules::AnimationSpeed::Of(animationSpeed);
    node().localScale = {0, 0, 1};
    _scale = engine::DOScale(node(), {1, 1, 1}, 0.5 / s).SetEase(Ease::OutBounce);
    co_await _scale;
    co_await engine::WaitForSeconds{0.5 / s};
    _scale = engine::DOScale(node(), {0, 0, 0}, 0.1 / s).SetEase(Ease::OutCubic);
    co_await _scale;
    node().SetActive(false);
    visible = false;
}

}  // namespace kolbrisk::game
