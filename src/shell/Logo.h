// The game's title at the top of the main menu: faded in from the middle of the screen on the
// first menu of a run, dropped in from above when the player comes back from a game, and sent
// up and away when the menu leaves.
#pragma once

#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Tween.h"

namespace kolbrisk::engine {
class RectTransform;
class Text;
}  // namespace kolbrisk::engine

namespace kolbrisk::shell {

// On the logo's node, with its RectTransform and Text; inactive until the menu shows it.
class Logo : public engine::Component {
public:
    float slideYBy = 0.5f;  // fraction of the parent's height

    void Awake() override;
    // The start-up presentation: appears in the middle, then rises to its place.
    void ShowStartup();
    void ShowFromTop();
    // Puts the logo where its appearance ends, at once.
    void FinishShow();
    void Hide();

private:
    engine::RectTransform* _rect = nullptr;
    engine::Text* _text = nullptr;
    engine::Color _colorOpaque;
    engine::Color _colorTransparent;
    engine::Vec2 _anchoredPositionInitial;
    std::vector<engine::Tween> _showTweens;
};

}  // namespace kolbrisk::shell
