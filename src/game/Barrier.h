// The stack of raised barriers as the player sees it: a band behind the next-tile rows shows
// that a barrier is up. The game core raises and uses barriers; this shows its count.
#pragma once

#include <functional>

#include "engine/Component.h"
#include "engine/Tween.h"

namespace kolbrisk::engine {
class Sprite;
}

namespace kolbrisk::rules {
class AnimationSpeed;
}

namespace kolbrisk::game {

// Sits on the barrier's node; hiding the barrier deactivates that node.
class Barrier : public engine::Component {
public:
    const rules::AnimationSpeed* animationSpeed = nullptr;
    // The band whose width grows while a barrier stands (scene link).
    engine::Sprite* backgroundSprite = nullptr;
    // The band's full width in world units.
    float backgroundWidth = 6;
    // Told each time a combo raises a barrier (not when a saved game brings one back).
    std::function<void()> onRaised;

    void Awake() override;
    // A restored game's barriers. With none, a barrier still shown from before goes at once.
    void LoadGame(int barriers);
    // A combo raised a barrier; `standing` stand now.
    void CreateBarrier(int standing);
    // A drop used one up; `standing` are left.
    void UseBarrier(int standing);
    // Whether the band shows a standing barrier; the count itself is the core's.
    bool Up() const { return _up; }

private:
    void ShowBackground();
    void HideBackground();
    engine::Tween AnimateWidth(float end);

    engine::Tween _width;
    bool _up = false;
};

}  // namespace kolbrisk::game
