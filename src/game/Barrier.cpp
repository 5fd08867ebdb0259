// Raising and using barriers, and the band that grows and shrinks with them.
#include "game/Barrier.h"

#include "engine/Node.h"
#include "engine/Sprite.h"
#include "engine/Tweens.h"
#include "rules/AnimationSpeed.h"

namespace kolbrisk::game {

void Barrier::Awake() {
    node().SetActive(false);
}

void Barrier::LoadGame(int savedBarriers) {
    _up = savedBarriers > 0;
    _width.Kill();
    if (_up) {
        node().SetActive(true);
        ShowBackground();
    } else {
        node().SetActive(false);
    }
}

void Barrier::CreateBarrier(int standing) {
    node().SetActive(true);
    if (!_up) {
        ShowBackground();
    }
    _up = standing > 0;
    if (onRaised) {
        onRaised();
    }
}

void Barrier::UseBarrier(int standing) {
    if (!_up) {
        return;
    }
    if (standing <= 0) {
        _up = false;
        HideBackground();
    }
}

void Barrier::ShowBackground() {
    // A hide still running would otherwise hide the barrier that has just been raised.
    _width.Kill();
    if (!backgroundSprite) {
        return;
    }
    backgroundSprite->size.x = 0;
    _width = AnimateWidth(backgroundWidth);
}

void Barrier::HideBackground() {
    _width.Kill();
    if (!backgroundSprite) {
        node().SetActive(false);
        return;
    }
    _width = AnimateWidth(0).OnComplete([this] { node().SetActive(false); });
}

engine::Tween Barrier::AnimateWidth(float end) {
    const double s = rules::AnimationSpeed::Of(animationSpeed);
    engine::Sprite* sprite = backgroundSprite;
    return engine::DOFloat([sprite] { return sprite->size.x; },
                           [sprite](const float& w) { sprite->size.x = w; }, end, 0.5 / s,
                           &sprite->node())
        .SetEase(engine::Ease::OutFlash);
}

}  // namespace kolbrisk::game
