// The short "COMBO" banner in the game world: it pops up with the multiplier of a combo,
// stays a moment and shrinks away. Hidden while no combo shows.
#pragma once

#include "engine/Component.h"
#include "engine/Routine.h"
#include "engine/Tween.h"

namespace kolbrisk::engine {
class Text;
}

namespace kolbrisk::rules {
class AnimationSpeed;
}

namespace kolbrisk::game {

// Sits on the banner's node; hiding the banner deactivates that node.
class ComboIndicator : public engine::Component {
public:
    const rules::AnimationSpeed* animationSpeed = nullptr;
    // The banner's text (scene link; on this node or a child of it).
    engine::Text* text = nullptr;
    // True from the start of a combo display until the banner has disappeared.
    bool visible = false;

    void Awake() override;
    // Shows the banner for a combo of `multiplier` groups.
    void ShowCombo(int multiplier);

private:
    engine::Routine ShowAndHide();
    engine::RoutineHandle _display;
    engine::Tween _scale;
};

}  // namespace kolbrisk::game
