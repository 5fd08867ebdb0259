// FNV-1a over the drawn values, read in the renderer's own walk of the scene, so a change of
// drawing order shows too.
#include "engine/FrameSignature.h"

#include <cmath>
#include <string>

#include "engine/Camera.h"
#include "engine/InterfaceOrder.h"
#include "engine/RectTransform.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/Text.h"
#include "engine/World.h"

namespace kolbrisk::engine {

namespace {

// Each value is folded into the running state, so the result depends on the order of the Add calls
// as well as on their values. Both frames must therefore be read by the same walk.
class Hash {
public:
    void Add(uint64_t value) {
        // Taking the bytes by shifting, lowest first, gives the same hash whatever the machine's
        // byte order.
        for (int i = 0; i < 8; ++i) {
            _h = (_h ^ ((value >> (8 * i)) & 0xFF)) * 0x100000001B3ull;
        }
    }
    // Whole pixels: what a frame can show.
    void AddPixels(float value) { Add(static_cast<uint64_t>(std::llround(value))); }
    void Add(Color c) {
        for (float channel : {c.r, c.g, c.b, c.a}) {
            Add(static_cast<uint64_t>(std::lround(channel * 255)));
        }
    }
    void Add(const std::string& text) {
        // The length goes in first to mark where a text ends: without it "ab" followed by "c"
        // would feed the same characters as "a" followed by "bc".
        Add(text.size());
        for (char ch : text) {
            // Without the step through unsigned char, a byte above 127 would be sign-extended
            // where char is signed, and the hash would differ between platforms.
            Add(static_cast<uint64_t>(static_cast<unsigned char>(ch)));
        }
    }
    uint64_t Value() const { return _h; }

private:
    uint64_t _h = 0xCBF29CE484222325ull;
};

// Tests only the component's own two flags; whether the node is active is left to the walk that
// reaches it.
bool Shown(const Component& c, bool visible) {
    return visible && c.enabled;
}

void AddWorldPlace(Hash& hash, const Node& node, const Camera& camera, Vec2 size) {
    const Vec3 position = node.WorldPosition();
    const Vec3 scale = node.WorldScale();
    const Vec2 centre = camera.WorldToScreen({position.x, position.y});
    const float ppu = camera.PixelsPerUnit();
    hash.AddPixels(centre.x);
    hash.AddPixels(centre.y);
    hash.AddPixels(size.x * scale.x * ppu);
    hash.AddPixels(size.y * scale.y * ppu);
    // Depth only orders: a hundredth of a unit is finer than any the game uses.
    hash.AddPixels(position.z * 100);
}

void AddText(Hash& hash, const Text& text) {
    hash.Add(text.text);
    hash.Add(text.color);
    // Bold takes bit 0 and the alignment the bits above it, so the two cannot mix: bold with
    // alignment value 2 gives 5.
    hash.Add(static_cast<uint64_t>(text.bold) | static_cast<uint64_t>(text.align) << 1);
    hash.Add(static_cast<uint64_t>(text.sortingOrder));
}

void AddWorldNode(Hash& hash, const Node& node, const Camera& camera) {
    if (node.GetComponent<RectTransform>()) {
        return;  // drawn with its canvas
    }
    for (const auto& component : node.Components()) {
        if (const auto* sprite = dynamic_cast<const Sprite*>(component.get())) {
            if (Shown(*sprite, sprite->visible)) {
                AddWorldPlace(hash, node, camera, sprite->size);
                hash.Add(sprite->color);
                // Kept to a hundredth of a world unit, as the radius is not converted to pixels
                // here: 0.125 becomes 13.
                hash.AddPixels(sprite->cornerRadius * 100);
                hash.Add(static_cast<uint64_t>(sprite->sortingOrder));
            }
        } else if (const auto* text = dynamic_cast<const Text*>(component.get())) {
            if (Shown(*text, text->visible) && !text->text.empty()) {
                // The font size stands in for both sides of the box; the text itself, hashed next,
                // accounts for the rest of its extent.
                AddWorldPlace(hash, node, camera, {text->fontSize, text->fontSize});
                AddText(hash, *text);
            }
        }
    }
}

// Hashes what the node draws first and its rectangle last. Lengths are in canvas units until
// multiplied by `scale`, so an edge at 10.4 with a scale of 2 counts as pixel 21.
void AddCanvasNode(Hash& hash, const Node& node, float scale) {
    const auto* rect = node.GetComponent<RectTransform>();
    if (!rect) {
        return;
    }
    bool drawn = false;
    for (const auto& component : node.Components()) {
        if (const auto* image = dynamic_cast<const Image*>(component.get())) {
            if (Shown(*image, image->visible)) {
                hash.Add(image->RenderedColor());
                hash.AddPixels(image->cornerRadius * scale);
                drawn = true;
            }
        } else if (const auto* text = dynamic_cast<const Text*>(component.get())) {
            if (Shown(*text, text->visible) && !text->text.empty()) {
                hash.AddPixels(text->fontSize * scale * rect->DrawnScale().y);
                AddText(hash, *text);
                drawn = true;
            }
        }
    }
    // The rectangle is shared by the node's components, so it is added once, and only if one of
    // them drew; moving an empty layout node leaves the signature alone.
    if (drawn) {
        const Rect r = rect->DrawnRect();
        for (float edge : {r.x, r.y, r.width, r.height}) {
            hash.AddPixels(edge * scale);
        }
    }
}

}  // namespace

// Camera first, then the world nodes of every scene, then the canvases. `_canvases` is scratch
// space reused between calls, so calls on one object must not overlap.
uint64_t FrameSignature::Of(const World& world) {
    Hash hash;
    const Camera& camera = world.camera();
    hash.Add(static_cast<uint64_t>(camera.screenWidth));
    hash.Add(static_cast<uint64_t>(camera.screenHeight));
    // The camera's own position is rounded to pixels as well, so a drift too small to show does
    // not force a redraw.
    hash.AddPixels(camera.position.x * camera.PixelsPerUnit());
    hash.AddPixels(camera.position.y * camera.PixelsPerUnit());
    hash.AddPixels(camera.halfHeight * 100);
    for (const auto& scene : world.Scenes()) {
        for (const auto& root : scene->Roots()) {
            ForEachActiveNode(*root, [&](const Node& node) { AddWorldNode(hash, node, camera); });
        }
    }
    CollectCanvases(world, _canvases);
    for (const Canvas* canvas : _canvases) {
        const float scale = canvas->ScaleFactor();
        ForEachCanvasNode(canvas->node(),
                          [&](const Node& node) { AddCanvasNode(hash, node, scale); });
    }
    return hash.Value();
}

}  // namespace kolbrisk::engine
