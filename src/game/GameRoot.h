// A root the game screen can slide in from the right and out to it. It starts off screen: one
// and a tenth screen widths to the right. The scene controller's own show and hide sequences
// move the board and the interface, so the built scene keeps this root for a scene that wants a
// whole-screen slide instead.
#pragma once

#include "engine/Component.h"
#include "engine/Easing.h"
#include "engine/Tween.h"

namespace kolbrisk::game {

class GameRoot : public engine::Component {
public:
    static constexpr double SLIDE_SECONDS = 0.5;

    void Awake() override;
    void Show();  // back to its place, decelerating
    void Hide();  // off to the right, accelerating

    float SlideX() const { return _slideX; }

private:
    void SlideTo(float x, engine::Ease ease);

    float _restX = 0;
    float _slideX = 0;
    engine::Tween _slide;
};

}  // namespace kolbrisk::game
