// One of the statistics panel's three period buttons (24 hours, 7 days, 28 days): the selected
// one stands out in its own colours.
#pragma once

#include "engine/Component.h"
#include "engine/Math.h"

namespace kolbrisk::engine {
class Image;
class Text;
}  // namespace kolbrisk::engine

namespace kolbrisk::scores {

class PeriodButton : public engine::Component {
public:
    // Scene values: the button's image and its caption, and the colours of both states.
    engine::Image* image = nullptr;
    engine::Text* text = nullptr;
    engine::Color normalColor;
    engine::Color normalTextColor;
    engine::Color selectedColor;
    engine::Color selectedTextColor;

    void Awake() override;
    void SetSelected(bool selected);
    bool IsSelected() const { return _selected; }

private:
    bool _selected = false;
};

}  // namespace kolbrisk::scores
