// Corner masks and the nine-slice drawing of a rounded rectangle.
#include "engine/sdl/SdlRoundedRects.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace kolbrisk::engine {

namespace {

// Coverage is sampled on a 4 x 4 grid inside each pixel: smoother than a distance ramp where
// the arc runs almost along a pixel row.
constexpr int SAMPLES = 4;

}  // namespace

// The masks belong to this object but are tied to _renderer, so it must be destroyed before the
// renderer is.
SdlRoundedRects::~SdlRoundedRects() {
    for (auto& [radius, mask] : _masks) {
        SDL_DestroyTexture(mask.texture);
    }
}

// Builds the mask on first use of a radius, which the caller keeps above 0. A failed texture
// returns null and is not cached, so the next draw of that radius tries again.
SDL_Texture* SdlRoundedRects::MaskFor(int radius) {
    auto it = _masks.find(radius);
    if (it == _masks.end()) {
        std::vector<Uint32> pixels(static_cast<size_t>(radius) * radius);
        const double r = radius;
        for (int y = 0; y < radius; ++y) {
            for (int x = 0; x < radius; ++x) {
                int inside = 0;
                for (int sy = 0; sy < SAMPLES; ++sy) {
                    for (int sx = 0; sx < SAMPLES; ++sx) {
                        // Distances run from the sample to the square's lower-right corner. For
                        // radius 1, 13 of the 16 samples fall inside, giving an alpha of 13 * 255
                        // / 16 = 207.
                        const double dx = r - (x + (sx + 0.5) / SAMPLES);
                        const double dy = r - (y + (sy + 0.5) / SAMPLES);
                        inside += dx * dx + dy * dy <= r * r;
                    }
                }
                const Uint32 alpha = static_cast<Uint32>(inside * 255 / (SAMPLES * SAMPLES));
                // Alpha fills the top byte as ARGB8888 expects, and the white below it lets the
                // colour modulation in Draw produce any tint.
                pixels[static_cast<size_t>(y) * radius + x] = alpha << 24 | 0xFFFFFFu;
            }
        }
        SDL_Texture* texture = SDL_CreateTexture(_renderer, SDL_PIXELFORMAT_ARGB8888,
                                                 SDL_TEXTUREACCESS_STATIC, radius, radius);
        if (!texture) {
            return nullptr;
        }
        SDL_UpdateTexture(texture, nullptr, pixels.data(), radius * 4);
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
        it = _masks.emplace(radius, Mask{texture, 0}).first;
    }
    it->second.lastUsed = _frame;
    return it->second.texture;
}

void SdlRoundedRects::Draw(float left, float top, float right, float bottom, float radius,
                           SDL_Color color) {
    // Edges are rounded rather than the size, so two shapes sharing an edge meet on the same
    // pixel: 10.4 to 20.6 becomes 10 to 21. Swapped edges are put in order.
    const int x0 = static_cast<int>(std::lround(std::min(left, right)));
    const int x1 = static_cast<int>(std::lround(std::max(left, right)));
    const int y0 = static_cast<int>(std::lround(std::min(top, bottom)));
    const int y1 = static_cast<int>(std::lround(std::max(top, bottom)));
    const int w = x1 - x0;
    const int h = y1 - y0;
    // A very thin shape can vanish here: 10.1 to 10.4 rounds to 10 on both sides.
    if (w <= 0 || h <= 0 || color.a == 0) {
        return;
    }
    // Half of each side is the limit, so corners cannot overlap: a 30 by 21 box asked for radius
    // 50 gets 10.
    const int r =
        std::clamp(static_cast<int>(std::lround(radius)), 0, std::min({w / 2, h / 2, MAX_RADIUS}));
    SDL_SetRenderDrawColor(_renderer, color.r, color.g, color.b, color.a);
    SDL_Texture* mask = r > 0 ? MaskFor(r) : nullptr;
    // Square corners and a mask that could not be made both end as a plain rectangle.
    if (!mask) {
        const SDL_Rect all{x0, y0, w, h};
        SDL_RenderFillRect(_renderer, &all);
        return;
    }
    // The modulation stays on the shared texture, so it is set again for each shape.
    SDL_SetTextureColorMod(mask, color.r, color.g, color.b);
    SDL_SetTextureAlphaMod(mask, color.a);
    // The mask is the top-left corner; flips make the other three.
    const struct {
        int x;
        int y;
        int flip;
    } corners[] = {{x0, y0, SDL_FLIP_NONE},
                   {x1 - r, y0, SDL_FLIP_HORIZONTAL},
                   {x0, y1 - r, SDL_FLIP_VERTICAL},
                   {x1 - r, y1 - r, SDL_FLIP_HORIZONTAL | SDL_FLIP_VERTICAL}};
    for (const auto& corner : corners) {
        const SDL_Rect dest{corner.x, corner.y, r, r};
        SDL_RenderCopyEx(_renderer, mask, nullptr, &dest, 0, nullptr,
                         static_cast<SDL_RendererFlip>(corner.flip));
    }
    // For a 100 by 40 box with radius 10 the bands are 80 by 10, 100 by 20 and 80 by 10. A side of
    // exactly twice the radius leaves empty bands, which the loop skips.
    const SDL_Rect bands[] = {
        {x0 + r, y0, w - 2 * r, r}, {x0, y0 + r, w, h - 2 * r}, {x0 + r, y1 - r, w - 2 * r, r}};
    for (const SDL_Rect& band : bands) {
        if (band.w > 0 && band.h > 0) {
            SDL_RenderFillRect(_renderer, &band);
        }
    }
}

void SdlRoundedRects::EndFrame() {
    // A mask last used in frame 5 survives the end of frame 15 and is freed at the end of frame
    // 16, when oldest is 6.
    const int64_t oldest = _frame - EVICT_AFTER_FRAMES;
    for (auto it = _masks.begin(); it != _masks.end();) {
        if (it->second.lastUsed < oldest) {
            SDL_DestroyTexture(it->second.texture);
            it = _masks.erase(it);
        } else {
            ++it;
        }
    }
    ++_frame;
}

}  // namespace kolbrisk::engine
