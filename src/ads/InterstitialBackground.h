// The full-screen backdrop behind an interstitial: it fades in before the advert comes and out
// after it has gone, so the screen never jumps between the game and the advert.
#pragma once

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Node.h"
#include "engine/Routine.h"
#include "engine/Tween.h"

namespace kolbrisk::engine {
class Image;
}

namespace kolbrisk::ads {

// On a full-screen image above every scene; inactive while hidden.
class InterstitialBackground : public engine::Component {
public:
    // Scene values.
    engine::Ref<engine::Image> image;
    engine::Color colorInvisible{0, 0, 0, 0};
    engine::Color colorVisible{0, 0, 0, 1};
    float duration = 0.25f;  // seconds of each fade

    // Fully faded in.
    bool displayed = false;

    void Show();
    void Hide();

private:
    engine::Routine HideRoutine();

    engine::Tween _fade;
};

}  // namespace kolbrisk::ads
