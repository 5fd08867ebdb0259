// A full-screen cover over the game scene that fades in while the scene leaves, so the next
// scene appears from a calm, even colour.
#pragma once

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Tween.h"

namespace kolbrisk::engine {
class Image;
}

namespace kolbrisk::game {

// Its image is the one on its own node; the colour set in the scene is the colour it fades to.
class SceneLayer : public engine::Component {
public:
    void Awake() override;

    void Hide();
    void Show();
    // Shows the cover and fades it from transparent to its colour in 1 s.
    void ShowAnimation();

    engine::Image& image() const { return *_image; }

private:
    engine::Image* _image = nullptr;
    engine::Color _color;
    engine::Color _colorTransparent;
    engine::Tween _fade;
};

}  // namespace kolbrisk::game
