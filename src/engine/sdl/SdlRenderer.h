// Draws a world with SDL_Renderer: the world's sprites and texts through the camera, in the
// world's draw order, and over them the interface canvases, by canvas sorting
// order and then hierarchy. Presenting the frame is left to the caller, so pixels can be read
// first.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/Math.h"
#include "engine/World.h"
#include "engine/WorldDrawOrder.h"
#include "engine/sdl/SdlRoundedRects.h"
#include "engine/sdl/SdlTextCache.h"

namespace kolbrisk::engine {

class Canvas;
class Component;
class Sprite;
class Text;

class SdlRenderer : public Renderer {
public:
    struct Settings {
        Color clearColor{0.086f, 0.094f, 0.125f, 1};  // a dark slate behind everything
        // Where DejaVuSans.ttf and DejaVuSans-Bold.ttf are looked for before the system folder.
        std::string fontFolder;
    };

    SdlRenderer(SDL_Renderer* renderer, Settings settings);
    explicit SdlRenderer(SDL_Renderer* renderer) : SdlRenderer(renderer, Settings{}) {}

    void Draw(const World& world) override;
    // Draws a one-line notice of the platform over the frame, near the bottom of the screen.
    void DrawNotice(const std::string& text);

    const Settings& settings() const { return _settings; }
    bool HasFonts() const { return _texts.HasFonts(); }
    // Rendered texts and corner masks held for reuse.
    size_t CachedTextCount() const { return _texts.Size(); }
    size_t CachedMaskCount() const { return _shapes.MaskCount(); }

private:
    void DrawSprite(const Sprite& sprite, const Camera& camera);
    void DrawWorldText(const Text& text, const Camera& camera);
    void DrawCanvas(const Canvas& canvas);
    void DrawText(const Text& text, int pixelSize, float left, float centreY, float width,
                  float stretchX);

    SDL_Renderer* _renderer;
    Settings _settings;
    SdlRoundedRects _shapes;
    SdlTextCache _texts;
    WorldDrawOrder _worldOrder;
    std::vector<const Canvas*> _canvases;
    int _screenHeight = 0;
};

}  // namespace kolbrisk::engine
