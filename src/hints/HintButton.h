// The hint button in the game screen's header: it shows how many hints the player holds.
#pragma once

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Node.h"

namespace kolbrisk::engine {
class Button;
class Image;
class Text;
}  // namespace kolbrisk::engine

namespace kolbrisk::shell {
class HintCountManager;
}

namespace kolbrisk::hints {

// On the button's node, whose child "Image" is coloured by the button's state.
class HintButton : public engine::Component {
public:
    // Scene values.
    engine::Ref<engine::Text> countText;
    engine::Color enabledImageColor{1, 1, 1, 1};
    engine::Color disabledImageColor{1, 1, 1, 0.4f};
    engine::Node* count = nullptr;  // the badge behind the number

    void Awake() override;
    void Start() override;

    void UpdateCount();
    void Enable();
    void Disable();

private:
    void SetEnabled(bool enabled);

    shell::HintCountManager* _hintCountManager = nullptr;
    engine::Button* _button = nullptr;
    engine::Image* _image = nullptr;
};

}  // namespace kolbrisk::hints
