/*
 * Builds a tile's view in Awake and keeps it in step with the number. Whole-tile scaling and
 * lifting act on the tile's own node, while the sprites and the label sit in a scaled child
 * container. UpdateNumber sets the text and all the colours together, and it needs the parts made
 * by Awake.
 */
#include "rules/Tile.h"

#include "engine/ColorMeasure.h"
#include "engine/Node.h"
#include "engine/SortingGroup.h"
#include "engine/Sprite.h"
#include "engine/Text.h"
#include "engine/Tweens.h"
#include "rules/AnimationSpeed.h"

namespace kolbrisk::rules {

using engine::Color;
using engine::Ease;

namespace {

// An amount of 0 keeps the colour and 1 gives white; 0.25 takes a channel of 0.6 to 0.7. Alpha is
// kept.
Color TowardWhite(Color c, float amount) {
    return {c.r + (1 - c.r) * amount, c.g + (1 - c.g) * amount, c.b + (1 - c.b) * amount, c.a};
}

}  // namespace

Color TileLook::NumberColorOn(Color tile) const {
    return engine::ContrastRatio(tile, numberColorOnLight) >=
                   engine::ContrastRatio(tile, numberColorOnDark)
               ? numberColorOnLight
               : numberColorOnDark;
}

void Tile::Awake() {
    // The number belongs to its tile in depth: a tile dragged or swapped over this one, or
    // lifted by a merge, covers this number as well as this background.
    node().AddComponent<engine::SortingGroup>();
    _container = &node().CreateChild("Container");
    // The inset is on the child, so tweens that bring the node back to scale 1 do not undo it.
    _container->localScale = {0.95f, 0.95f, 1};
    _background = &_container->AddComponent<engine::Sprite>();
    _preview = &_container->CreateChild("Preview").AddComponent<engine::Sprite>();
    _preview->visible = false;
    _preview->sortingOrder = 1;
    engine::Node& label = _container->CreateChild("Number");
    label.localPosition = {0, 0, -0.01f};
    _numberText = &label.AddComponent<engine::Text>();
    _numberText->fontSize = _look.numberSize;
    _numberText->bold = true;
    _numberText->sortingOrder = 2;
}

void Tile::UpdateNumber(int newNumber) {
    number = newNumber;
    _numberText->text = std::to_string(number);
    if (!colors.empty()) {
        const int count = static_cast<int>(colors.size());
        // Numbers beyond the palette wrap round: with 5 colours, 7 gives index 1. Adding count
        // keeps the index from going negative, so 0 gives 4.
        color = colors[static_cast<size_t>(((number - 1) % count + count) % count)];
    }
    _background->color = color;
    _preview->color = color;
    _numberText->color = _look.NumberColorOn(color);
}

void Tile::Select() {
    // The lift is relative, so a second Select without this check would raise the tile twice.
    if (selected) {
        return;
    }
    selected = true;
    node().localPosition.z -= 1;
    engine::DOScale(node(), {1.2f, 1.2f, 1}, 0.2).SetEase(Ease::OutExpo);
}

void Tile::Unselect() {
    if (!selected) {
        return;
    }
    selected = false;
    node().localPosition.z += 1;
    engine::DOScale(node(), {1, 1, 1}, 0.2).SetEase(Ease::OutExpo);
}

void Tile::Glow() {
    // Only the sprite brightens; the color field stays, and the next UpdateNumber ends the glow's
    // tint.
    engine::DOColor(*_background, TowardWhite(_background->color, 0.25f),
                    0.25 / AnimationSpeed::Of(animationSpeed))
        .SetEase(Ease::OutExpo);
}

void Tile::PrepareForRemove() {
    const double duration = 1 / AnimationSpeed::Of(animationSpeed);
    _preview->visible = true;
    // The preview starts transparent in the tile's colour and fades in as the background fades
    // out. Remove later fades this preview and the number, leaving nothing visible.
    _preview->color = {color.r, color.g, color.b, 0};
    engine::DOFade(*_background, 0, duration).SetEase(Ease::OutCubic);
    engine::DOFade(*_preview, 1, duration).SetEase(Ease::OutCubic);
}

void Tile::Remove() {
    const double duration = 0.5 / AnimationSpeed::Of(animationSpeed);
    engine::DOFade(*_preview, 0, duration).SetEase(Ease::OutQuad);
    engine::DOFade(*_numberText, 0, duration).SetEase(Ease::OutQuad);
}

engine::Tween Tile::AdvanceAnimation() {
    // The two steps run one after the other, 1.5 seconds in all, whatever the animation speed.
    engine::Sequence s = engine::NewSequence();
    s.Append(engine::DOScale(node(), {1.4f, 1.4f, 1}, 1).SetEase(Ease::OutElastic))
        .Append(engine::DOScale(node(), {1, 1, 1}, 0.5).SetEase(Ease::OutExpo));
    return s;
}

void Tile::ShowPreview() {
    _background->visible = false;
    _preview->visible = true;
}

void Tile::ShowNormal() {
    _background->visible = true;
    _preview->visible = false;
}

std::string Tile::ToString() const {
    return "Tile " + std::to_string(X()) + "x" + std::to_string(Y()) + " [" +
           std::to_string(number) + "] " + (nextTile ? "N" : "");
}

}  // namespace kolbrisk::rules
