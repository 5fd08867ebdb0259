// The stack of raised barriers. While one stands, the next drop of the waiting tiles is blocked
// and uses it up; a band behind the next-tile rows shows that a barrier is up.
#pragma once

#include <functional>

#include "engine/Component.h"
#include "engine/Tween.h"

namespace kolbrisk::engine {
class Sprite;
}

namespace kolbrisk::game {

// Sits on the barrier's node; hiding the barrier deactivates that node.
class Barrier : public engine::Component {
public:
    // Raised barriers not yet used, 0 or more; saved with the game.
    int barriers = 0;
    // The band whose width grows while a barrier stands (scene link).
    engine::Sprite* backgroundSprite = nullptr;
    // The band's full width in world units.
    float backgroundWidth = 6;
    // Told each time a combo raises a barrier (not when a saved game brings one back).
    std::function<void()> onRaised;

    void Awake() override;
    // A restored game's barriers. With none, a barrier still shown from before goes at once.
    void LoadGame(int barriers);
    void CreateBarrier();
    void UseBarrier();

private:
    void ShowBackground();
    void HideBackground();
    engine::Tween AnimateWidth(float end);

    engine::Tween _width;
};

}  // namespace kolbrisk::game
