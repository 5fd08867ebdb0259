/*
 * Keeps the button's number and look in step with the hint feature. The count is read afresh from
 * the shared manager at each UpdateCount, so callers must call it after changing the count.
 */
#include "hints/HintButton.h"

#include <stdexcept>
#include <string>

#include "engine/Button.h"
#include "engine/RectTransform.h"
#include "engine/Text.h"
#include "shell/GameEngine.h"
#include "shell/HintCountManager.h"

namespace kolbrisk::hints {

void HintButton::Awake() {
    _hintCountManager = shell::GameEngine::Get().hintCountManager.get();
    _button = node().GetComponent<engine::Button>();
    engine::Node* image = node().FindChild("Image");
    _image = image ? image->GetComponent<engine::Image>() : nullptr;
    // Checked once here because SetEnabled uses both pointers without testing them.
    if (!_button || !_image) {
        throw std::logic_error("A hint button needs a Button and a child \"Image\"");
    }
}

void HintButton::Start() {
    UpdateCount();
}

void HintButton::UpdateCount() {
    // The label is optional: without one, the manager is not asked at all.
    if (countText) {
        countText->text = std::to_string(_hintCountManager->GetCount());
    }
}

void HintButton::Enable() {
    SetEnabled(true);
}

void HintButton::Disable() {
    SetEnabled(false);
}

void HintButton::SetEnabled(bool enabled) {
    _button->interactable = enabled;
    _image->color = enabled ? enabledImageColor : disabledImageColor;
}

}  // namespace kolbrisk::hints
