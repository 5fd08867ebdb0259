// Rounded rectangles for the SDL renderer: four corners copied from a cached anti-aliased mask
// of a quarter disc, one mask per radius, and three bands between them. Every piece lies on
// whole pixels, so pieces never overlap and translucent shapes have no seams; SDL's software
// renderer snaps geometry to whole pixels anyway, which rules out smoothing by sub-pixel edges.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <map>

namespace kolbrisk::engine {

class SdlRoundedRects {
public:
    static constexpr int EVICT_AFTER_FRAMES = 10;
    static constexpr int MAX_RADIUS = 1024;

    explicit SdlRoundedRects(SDL_Renderer* renderer) : _renderer(renderer) {}
    ~SdlRoundedRects();
    SdlRoundedRects(const SdlRoundedRects&) = delete;
    SdlRoundedRects& operator=(const SdlRoundedRects&) = delete;

    // Draws a rectangle from (left, top) to (right, bottom) in SDL's pixel frame (origin top
    // left), with corners of `radius` pixels, in `color` blended over what is there.
    void Draw(float left, float top, float right, float bottom, float radius, SDL_Color color);
    // Ends a frame: frees the masks of radii not drawn lately.
    void EndFrame();
    size_t MaskCount() const { return _masks.size(); }

private:
    struct Mask {
        SDL_Texture* texture = nullptr;
        int64_t lastUsed = 0;
    };
    // A white square of `radius` pixels whose alpha is the coverage of a quarter disc centred
    // on its lower-right corner.
    SDL_Texture* MaskFor(int radius);

    SDL_Renderer* _renderer;
    std::map<int, Mask> _masks;
    int64_t _frame = 1;
};

}  // namespace kolbrisk::engine
