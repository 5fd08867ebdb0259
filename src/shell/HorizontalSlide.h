// The sideways slides of the main menu's panels: a rectangle's horizontal anchors move to an
// offset from their rest place. A new slide stops one still running and aims from the rest place,
// so two quick taps never leave a panel off its place; the vertical anchors stay free for the
// show and hide animations running at the same time.
#pragma once

#include "engine/Easing.h"
#include "engine/Tween.h"

namespace kolbrisk::engine {
class RectTransform;
}

namespace kolbrisk::shell {

class HorizontalSlide {
public:
    // The rest place is where the anchors are now.
    void Rest(engine::RectTransform& rect);
    // Slides to `offset` (a fraction of the parent's width) from the rest place; returns the
    // anchor-maximum tween.
    engine::Tween To(float offset, double duration, engine::Ease ease);
    float Offset() const { return _offset; }

private:
    engine::RectTransform* _rect = nullptr;
    float _restMin = 0;
    float _restMax = 0;
    float _offset = 0;
    engine::Tween _min;
    engine::Tween _max;
};

}  // namespace kolbrisk::shell
