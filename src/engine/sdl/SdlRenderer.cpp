// The scene walk and the conversion of world and canvas rectangles to pixels.
#include "engine/sdl/SdlRenderer.h"

#include <algorithm>
#include <cmath>

#include "engine/InterfaceOrder.h"
#include "engine/Node.h"
#include "engine/RectTransform.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/Text.h"
#include "engine/WorldDrawOrder.h"

namespace kolbrisk::engine {

namespace {

// Draws a frame in two layers: Draw sends the collected world items through the camera, then the
// canvases over them, and both layers end in the shared _shapes and _texts. World and canvas
// heights count from the bottom while SDL counts from the top, so both paths subtract from
// _screenHeight, which Draw must refresh before either runs. Draw closes the frame of both caches
// at its end. DrawNotice reads the output size itself, and what it uses after Draw counts towards
// the caches' next frame.
Uint8 Channel(float v) {
    return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255));
}

SDL_Color ToSdl(Color c) {
    return {Channel(c.r), Channel(c.g), Channel(c.b), Channel(c.a)};
}

// A toast in the system's usual look: light text on a dark, nearly opaque pill.
constexpr Color NOTICE_BACKGROUND{0.05f, 0.05f, 0.06f, 0.9f};
constexpr Color NOTICE_TEXT{0.96f, 0.96f, 0.97f, 1};

bool Shown(const Component& c, bool visible) {
    return visible && c.enabled;
}

}  // namespace

// Members initialise in declaration order, so _settings is filled before _texts reads the font
// folder from it; declaring _texts first would read a string not yet constructed.
SdlRenderer::SdlRenderer(SDL_Renderer* renderer, Settings settings)
    : _renderer(renderer),
      _settings(std::move(settings)),
      _shapes(renderer),
      _texts(renderer, _settings.fontFolder) {}

void SdlRenderer::DrawSprite(const Sprite& sprite, const Camera& camera) {
    const Node& node = sprite.node();
    const Vec3 position = node.WorldPosition();
    const Vec3 scale = node.WorldScale();
    const float ppu = camera.PixelsPerUnit();
    // The absolute value keeps a mirrored sprite's extents positive: size 2 at scale -1.5 and 40
    // pixels per unit gives a half width of 60.
    const float halfWidth = std::fabs(sprite.size.x * scale.x) * ppu / 2;
    const float halfHeight = std::fabs(sprite.size.y * scale.y) * ppu / 2;
    const Vec2 centre = camera.WorldToScreen({position.x, position.y});
    const float cy = static_cast<float>(_screenHeight) - centre.y;
    // Skips sprites wholly off screen; one that just touches an edge still goes on to be drawn.
    if (centre.x + halfWidth < 0 || centre.x - halfWidth > static_cast<float>(camera.screenWidth) ||
        cy + halfHeight < 0 || cy - halfHeight > static_cast<float>(_screenHeight)) {
        return;
    }
    // The corner radius is a fraction of the shorter side: with halves of 60 and 40 pixels, 0.25
    // gives 0.25 * 80 = 20 pixels, and 0.5 rounds the short side completely.
    const float radius = sprite.cornerRadius * 2 * std::min(halfWidth, halfHeight);
    _shapes.Draw(centre.x - halfWidth, cy - halfHeight, centre.x + halfWidth, cy + halfHeight,
                 radius, ToSdl(sprite.color));
}

void SdlRenderer::DrawText(const Text& text, int pixelSize, float left, float centreY, float width,
                           float stretchX) {
    const SdlTextCache::Block* block = _texts.Get(text.text, pixelSize, text.bold);
    if (!block) {
        return;
    }
    // Any negative width is the marker for this case, so canvas callers must pass the real width
    // of their rectangle. A centred block 100 pixels wide starts 50 pixels left of the anchor.
    if (width < 0) {  // a world text: its own width, placed by its alignment at `left`
        width = static_cast<float>(block->width) * stretchX;
        if (text.align == TextAlign::Center) {
            left -= width / 2;
        } else if (text.align == TextAlign::Right) {
            left -= width;
        }
    }
    const float top = centreY - static_cast<float>(block->Height()) / 2;
    _texts.Draw(*block, left, top, width, text.align, ToSdl(text.color), stretchX);
}

void SdlRenderer::DrawWorldText(const Text& text, const Camera& camera) {
    const Node& node = text.node();
    const Vec3 position = node.WorldPosition();
    const Vec3 scale = node.WorldScale();
    const float height = std::fabs(text.fontSize * scale.y) * camera.PixelsPerUnit();
    // A zero scale.y makes the height 0 and returns here, which also keeps the division by scale.y
    // below from dividing by zero.
    if (height < 1 || scale.x == 0) {
        return;
    }
    const Vec2 anchor = camera.WorldToScreen({position.x, position.y});
    // Glyphs are rendered at the height given by scale.y and only stretched sideways: a scale of
    // (3, 2) draws them 1.5 times as wide.
    DrawText(text, static_cast<int>(std::lround(height)), anchor.x,
             static_cast<float>(_screenHeight) - anchor.y, -1, std::fabs(scale.x / scale.y));
}

void SdlRenderer::DrawCanvas(const Canvas& canvas) {
    const float scale = canvas.ScaleFactor();
    const float screenHeight = static_cast<float>(_screenHeight);
    ForEachCanvasNode(canvas.node(), [&](const Node& node) {
        const auto* rect = node.GetComponent<RectTransform>();
        // Leaves the lambda for this node alone; without a rectangle there is nowhere to place an
        // image or text.
        if (!rect) {
            return;
        }
        const Rect r = rect->DrawnRect();
        const float left = r.x * scale;
        const float width = r.width * scale;
        // With a 1000 pixel screen, scale 2, r.y 100 and r.height 50, the centre lies at 1000 -
        // 125 * 2 = 750 and an image's top at 700.
        const float centreY = screenHeight - (r.y + r.height / 2) * scale;
        for (const auto& component : node.Components()) {
            if (const auto* image = dynamic_cast<const Image*>(component.get())) {
                if (Shown(*image, image->visible)) {
                    const float top = screenHeight - (r.y + r.height) * scale;
                    const Vec2 drawnScale = rect->DrawnScale();
                    // The smaller of the two scales is used so that corners stay circular under
                    // uneven scaling.
                    const float radius = image->cornerRadius * scale *
                                         std::min(std::fabs(drawnScale.x), std::fabs(drawnScale.y));
                    _shapes.Draw(left, top, left + width, top + r.height * scale, radius,
                                 ToSdl(image->RenderedColor()));
                }
            } else if (const auto* text = dynamic_cast<const Text*>(component.get())) {
                const int pixelSize =
                    static_cast<int>(std::lround(text->fontSize * scale * rect->DrawnScale().y));
                // A zero or negative vertical scale yields a pixel size below 1, so such text is
                // dropped here.
                if (Shown(*text, text->visible) && !text->text.empty() && pixelSize >= 1) {
                    DrawText(*text, pixelSize, left, centreY, width, 1);
                }
            }
        }
    });
}

void SdlRenderer::DrawNotice(const std::string& text) {
    int width = 0;
    int height = 0;
    SDL_GetRendererOutputSize(_renderer, &width, &height);
    // Integer division: a height of 854 gives 21 pixels, while 400 would give 10 and is raised to
    // 12.
    const int pixelSize = std::max(12, height / 40);
    const SdlTextCache::Block* block = _texts.Get(text, pixelSize, false);
    if (!block) {
        return;
    }
    const float padding = static_cast<float>(pixelSize);
    const float boxWidth = static_cast<float>(block->width) + 2 * padding;
    const float boxHeight = static_cast<float>(block->Height()) + padding;
    const float left = (static_cast<float>(width) - boxWidth) / 2;
    const float top = static_cast<float>(height) * 0.88f - boxHeight / 2;
    SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_BLEND);
    // A radius of half the box height turns the short ends into half circles.
    _shapes.Draw(left, top, left + boxWidth, top + boxHeight, boxHeight / 2,
                 ToSdl(NOTICE_BACKGROUND));
    _texts.Draw(*block, left, top + padding / 2, boxWidth, TextAlign::Center, ToSdl(NOTICE_TEXT),
                1);
}

void SdlRenderer::Draw(const World& world) {
    SDL_GetRendererOutputSize(_renderer, nullptr, &_screenHeight);
    const SDL_Color clear = ToSdl(_settings.clearColor);
    SDL_SetRenderDrawColor(_renderer, clear.r, clear.g, clear.b, clear.a);
    SDL_RenderClear(_renderer);
    // Plain fills follow the renderer's draw blend mode; without blending, a translucent fill
    // would overwrite what is beneath it.
    SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_BLEND);

    const Camera& camera = world.camera();
    for (const WorldDrawItem& item : _worldOrder.Collect(world)) {
        if (item.text) {
            DrawWorldText(*item.text, camera);
        } else {
            // The cast is unchecked, so an item without text must hold a Sprite.
            DrawSprite(static_cast<const Sprite&>(*item.component), camera);
        }
    }
    CollectCanvases(world, _canvases);
    for (const Canvas* canvas : _canvases) {
        DrawCanvas(*canvas);
    }
    // Runs after the last draw, because ending a frame may destroy cached textures; the caches
    // measure age in calls to Draw.
    _shapes.EndFrame();
    _texts.EndFrame();
}

}  // namespace kolbrisk::engine
