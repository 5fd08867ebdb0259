// The advance backdrop's grow, endless quarter turns and shrink.
#include "game/AdvanceBackground.h"

#include "engine/Node.h"
#include "engine/Sprite.h"
#include "engine/Tweens.h"
#include "rules/AnimationSpeed.h"

namespace kolbrisk::game {

using engine::Ease;

void AdvanceBackground::Awake() {
    engine::Node* child = node().FindChild("Background1");
    if (!child) {
        child = &node().CreateChild("Background1");
    }
    _background = child->GetComponent<engine::Sprite>();
    if (!_background) {
        _background = &child->AddComponent<engine::Sprite>();
    }
    node().SetActive(false);
}

void AdvanceBackground::StopTweens() {
    _hiding.Stop();
    _scale.Kill();
    _spin.Kill();
}

void AdvanceBackground::ShowAnimation() {
    // A hide still shrinking would otherwise reach its end during the new show and deactivate the
    // node again.
    StopTweens();
    // Durations are divided by this factor: at 2 the growth takes 0.25 s and a quarter turn 1.5 s.
    const double s = rules::AnimationSpeed::Of(animationSpeed);
    engine::Node& sprite = _background->node();
    node().SetActive(true);
    sprite.localScale = {0, 0, 1};
    _scale = engine::DOScale(sprite, {1, 1, 1}, 0.5 / s).SetEase(Ease::OutExpo);
    // Each quarter turn adds to the rotation where the last one ended, so the spin never
    // jumps back when a loop restarts.
    _spinAngle = 0;
    engine::Node* spun = &sprite;
    _spin = engine::DOFloat([] { return 0.0f; },
                            [this, spun](const float& angle) {
                                float step = angle - _spinAngle;
                                // The tween's value falls back towards 0 at each loop. Going from
                                // 88 to 1 gives -87, and adding 90 yields the 3 degrees really
                                // turned.
                                if (step < 0) {
                                    step += 90;
                                }
                                spun->rotation += step;
                                _spinAngle = angle;
                            },
                            90, 3 / s, spun)
                .SetEase(Ease::Linear)
                .SetLoops(-1);
}

engine::RoutineHandle AdvanceBackground::Hide() {
    // A second call drops the running hide and starts the shrink over from the current scale.
    _hiding.Stop();
    _hiding = StartRoutine(HideRoutine());
    return _hiding;
}

engine::Routine AdvanceBackground::HideRoutine() {
    // The growth may still be running, and two tweens would then write the same scale. Unlike the
    // growth, the 0.25 s shrink is not divided by the animation speed.
    _scale.Kill();
    _scale = engine::DOScale(_background->node(), {0, 0, 1}, 0.25).SetEase(Ease::OutQuad);
    co_await _scale;
    _spin.Kill();
    node().SetActive(false);
}

}  // namespace kolbrisk::game
