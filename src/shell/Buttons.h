// The row of secondary buttons of the main menu (settings, about): comes up from below with the
// menu, leaves downwards with it, and steps aside for the about panel.
#pragma once

#include <vector>

#include "engine/Component.h"
#include "engine/Tween.h"
#include "shell/HorizontalSlide.h"

namespace kolbrisk::engine {
class RectTransform;
}

namespace kolbrisk::shell {

// On the row's container; inactive until the menu shows it.
class Buttons : public engine::Component {
public:
    float slideYBy = 0.3f;  // fraction of the parent's height

    void Awake() override;
    void Show();
    // Puts the row where its arrival ends, at once.
    void FinishShow();
    void Hide();
    // Slides the row sideways to `offset` parent widths from its place.
    void SlideTo(float offset);

private:
    engine::RectTransform* _rect = nullptr;
    HorizontalSlide _slide;
    std::vector<engine::Tween> _showTweens;
};

}  // namespace kolbrisk::shell
