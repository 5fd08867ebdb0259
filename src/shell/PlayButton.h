// The main menu's large play button: grows and fades in, then pulses gently until the menu
// leaves, when it swells and fades away; it steps aside for the about panel.
#pragma once

#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Routine.h"
#include "engine/Tween.h"
#include "shell/HorizontalSlide.h"

namespace kolbrisk::engine {
class Image;
class RectTransform;
}  // namespace kolbrisk::engine

namespace kolbrisk::shell {

// On the button's node, with its RectTransform and Image; inactive until the menu shows it.
class PlayButton : public engine::Component {
public:
    void Awake() override;
    // Starts the appearance; the pulse follows it unless the button is hiding by then.
    void Show();
    // Ends the appearance at once: the button at its full size and colour, pulsing, ready.
    void FinishShow();
    void Hide();
    void SlideTo(float offset);

    bool Hiding() const { return _hiding; }
    // Whether the button is fully shown, so that a tap on it is a tap on something seen.
    bool Ready() const { return _ready && !_hiding; }
    // Whether the player can see the button: shown, or at least half faded in.
    bool Seen() const;
    // Whether the button is on its way in.
    bool Appearing() const;
    // The appearance's tweens and then the pulse, while they run.
    const std::vector<engine::Tween>& ShowTweens() const { return _showTweens; }

private:
    engine::Routine ShowRoutine();

    engine::Image* _image = nullptr;
    engine::Color _color;
    engine::Color _colorTransparent;
    std::vector<engine::Tween> _showTweens;
    bool _hiding = false;
    bool _ready = false;
    HorizontalSlide _slide;
};

}  // namespace kolbrisk::shell
