/*
 * Switches a button's image and caption between normal and selected colours, starting unselected;
 * an image or caption that is null is skipped.
 */
#include "scores/PeriodButton.h"

#include "engine/RectTransform.h"
#include "engine/Text.h"

namespace kolbrisk::scores {

void PeriodButton::Awake() {
    SetSelected(false);
}

void PeriodButton::SetSelected(bool selected) {
    _selected = selected;
    if (image) {
        image->color = selected ? selectedColor : normalColor;
    }
    if (text) {
        text->color = selected ? selectedTextColor : normalTextColor;
    }
}

}  // namespace kolbrisk::scores
