// One numbered tile of the board: its number, its cell, its flags, and its view (a rounded
// background in the palette colour, a preview background and the number label).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Tween.h"

namespace kolbrisk::engine {
class Sprite;
class Text;
}  // namespace kolbrisk::engine

namespace kolbrisk::rules {

class AnimationSpeed;

// The look every tile is made with: the template of the scene.
struct TileLook {
    std::vector<engine::Color> colors;
    engine::Color numberColorOnLight{0.13f, 0.13f, 0.16f, 1};
    engine::Color numberColorOnDark{1, 1, 1, 1};
    float numberSize = 0.5f;

    // Of the two number colours, the one with the higher contrast against a tile of `tile`.
    engine::Color NumberColorOn(engine::Color tile) const;
};

class Tile : public engine::Component {
public:
    explicit Tile(const TileLook& look) : colors(look.colors), _look(look) {}

    // The core's id of the tile this one shows; 0 for the preview tile.
    int32_t id = 0;
    int number = 1;
    engine::Vec2 position;  // the cell; whole numbers
    bool selected = false;
    bool nextTile = false;
    bool lost = false;
    std::vector<engine::Color> colors;
    engine::Color color;
    const AnimationSpeed* animationSpeed = nullptr;

    void Awake() override;
    void Start() override { UpdateNumber(number); }

    int X() const { return static_cast<int>(position.x); }
    int Y() const { return static_cast<int>(position.y); }

    void UpdateNumber(int newNumber);
    void Select();
    void Unselect();
    void Glow();
    void PrepareForRemove();
    void Remove();
    engine::Tween AdvanceAnimation();
    void ShowPreview();
    void ShowNormal();
    std::string ToString() const;

    engine::Node& container() const { return *_container; }
    engine::Sprite& backgroundSprite() const { return *_background; }
    engine::Sprite& backgroundPreviewSprite() const { return *_preview; }
    engine::Text& numberText() const { return *_numberText; }

private:
    TileLook _look;
    engine::Node* _container = nullptr;
    engine::Sprite* _background = nullptr;
    engine::Sprite* _preview = nullptr;
    engine::Text* _numberText = nullptr;
};

}  // namespace kolbrisk::rules
