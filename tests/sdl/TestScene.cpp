// The test scene's nodes.
#include "TestScene.h"

#include <string>

#include "engine/Node.h"
#include "engine/RectTransform.h"
#include "engine/Sprite.h"
#include "engine/Text.h"

namespace kolbrisk::test {

using namespace engine;

namespace {

// Fills a scene with two trees: a world of sprites and texts, and a canvas with a bar and a
// button. Build creates the roots and hangs everything below them through the helpers, which
// return the new node or text so that the caller can add children or set what the helper leaves
// out.
Node& AddSprite(Node& parent, const std::string& name, Vec3 at, Color color, float radius) {
    Node& node = parent.CreateChild(name);
    node.localPosition = at;
    auto& sprite = node.AddComponent<Sprite>();
    sprite.size = {1.4f, 1.4f};
    sprite.color = color;
    sprite.cornerRadius = radius;
    return node;
}

Node& AddRect(Node& parent, const std::string& name, Rect r) {
    Node& node = parent.CreateChild(name);
    auto& rect = node.AddComponent<RectTransform>();
    rect.anchorMin = rect.anchorMax = rect.pivot = {0, 0};
    rect.anchoredPosition = {r.x, r.y};
    rect.sizeDelta = {r.width, r.height};
    return node;
}

Text& AddText(Node& node, const std::string& value, float size, Color color, bool bold) {
    auto& text = node.AddComponent<Text>();
    text.text = value;
    text.fontSize = size;
    text.color = color;
    text.bold = bold;
    return text;
}

}  // namespace

void TestScene::Build(Scene& scene) {
    Node& world = scene.CreateRoot("World");
    AddSprite(world, "Red", {RED_CENTRE.x, RED_CENTRE.y, 0}, RED, 0.2f);
    // Blue is drawn behind green: farther away, though it comes later.
    AddSprite(world, "Green", {0, 2.5f, 0}, GREEN, 0.2f);
    // Blue spans x 0.5 to 1.9 and green -0.7 to 0.7, so they overlap between 0.5 and 0.7.
    AddSprite(world, "Blue", {1.2f, 2.5f, 1}, BLUE, 0.5f);
    Node& veil = AddSprite(world, "Veil", {0, 0.6f, 0}, {1, 1, 1, 0.35f}, 0.1f);
    // The veil becomes 1.4 x 3.4 = 4.76 units wide and spans y -0.1 to 1.3: it clears the coloured
    // row, which starts at 1.8, and the tiles, which end at -0.7.
    veil.localScale = {3.4f, 1, 1};

    for (int i = 0; i < 3; ++i) {
        const float x = -1.6f + 1.6f * static_cast<float>(i);
        Node& tile = AddSprite(world, "Tile", {x, -1.4f, 0}, {0.25f, 0.3f, 0.45f, 1}, 0.15f);
        // Shifting 8 by 0, 3 and 6 gives 8, 64 and 512: one, two and three digits.
        AddText(tile.CreateChild("Number"), std::to_string(8 << (3 * i)), 0.6f, {1, 1, 1, 1}, true);
    }
    AddText(world.CreateChild("Caption"), "world text", 0.35f, {0.9f, 0.9f, 0.9f, 1}, false)
        .node()
        .localPosition = {0, -2.8f, 0};

    Node& canvasNode = scene.CreateRoot("Canvas");
    canvasNode.AddComponent<Canvas>().referenceResolution = {480, 854};
    Node& bar = AddRect(canvasNode, "Bar", BAR_RECT);
    bar.AddComponent<Image>().color = BAR;
    // Offsets count from the bar's own corner, so the score's rectangle starts at x 16, y 774 on
    // the canvas.
    AddText(AddRect(bar, "Score", {16, 0, 448, 80}), "Score 1 234", 34, {0.1f, 0.1f, 0.1f, 1}, true)
        .align = TextAlign::Left;
    Node& button = AddRect(canvasNode, "Button", BUTTON_RECT);
    auto& image = button.AddComponent<Image>();
    image.color = GREEN;
    image.cornerRadius = 20;
    AddText(AddRect(button, "Label", {0, 0, 200, 70}), "Play\nagain", 22, {1, 1, 1, 1}, false);
}

}  // namespace kolbrisk::test
