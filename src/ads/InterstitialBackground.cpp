#include "ads/InterstitialBackground.h"

#include "engine/RectTransform.h"
#include "engine/Tweens.h"
#include "shell/TweenExtensions.h"

namespace kolbrisk::ads {

void InterstitialBackground::Show() {
    // A show during the last fade-out: that fade would switch the backdrop off under the advert.
    StopAllRoutines();
    _fade.Kill();
    displayed = false;
    node().SetActive(true);
    image->color = colorInvisible;
    _fade =
        engine::DOColor(*image, colorVisible, duration).OnComplete([this] { displayed = true; });
}

void InterstitialBackground::Hide() {
    StartRoutine(HideRoutine());
}

engine::Routine InterstitialBackground::HideRoutine() {
    displayed = false;
    _fade.Kill();
    _fade = engine::DOColor(*image, colorInvisible, duration);
    const engine::Tween fade = _fade;
    engine::WaitWhile fading{[fade] { return shell::IsActiveAndPlaying(fade); }};
    co_await fading;
    node().SetActive(false);
}

}  // namespace kolbrisk::ads
