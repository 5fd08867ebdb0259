// Text for the SDL renderer: the DejaVu faces found at run time, fonts opened per pixel size,
// and one white texture per line of each (text, size, weight), tinted when drawn. Entries that
// go unused for a few frames are freed, so animated sizes do not pile up.
#pragma once

#include <SDL.h>
#include <SDL_ttf.h>

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Text.h"

namespace kolbrisk::engine {

class SdlTextCache {
public:
    static constexpr const char* SYSTEM_FONT_FOLDER = "/usr/share/fonts/truetype/dejavu";
    static constexpr int EVICT_AFTER_FRAMES = 10;

    // Looks for DejaVuSans.ttf and DejaVuSans-Bold.ttf in `fontFolder` first (when not empty),
    // then in the system folder; without them texts are not drawn, and this says so once.
    SdlTextCache(SDL_Renderer* renderer, const std::string& fontFolder);
    ~SdlTextCache();
    SdlTextCache(const SdlTextCache&) = delete;
    SdlTextCache& operator=(const SdlTextCache&) = delete;

    bool HasFonts() const { return !_faces[0].empty() && !_faces[1].empty(); }

    struct Line {
        SDL_Texture* texture = nullptr;  // null for an empty line
        int width = 0;
        int height = 0;
    };
    struct Block {
        std::vector<Line> lines;  // split at "\n"
        int width = 0;            // of the widest line
        int lineSkip = 0;         // from one line's top to the next
        int fontHeight = 0;
        int64_t lastUsed = 0;
        int Height() const {
            return lines.empty() ? 0 : lineSkip * (static_cast<int>(lines.size()) - 1) + fontHeight;
        }
    };

    // The rendered text at `pixelSize`, made on first use; null without fonts.
    const Block* Get(std::string_view text, int pixelSize, bool bold);
    // Draws a block with its top at `top`, its lines aligned within [left, left + width]
    // (pixels, SDL's frame), stretched horizontally by `stretchX`.
    void Draw(const Block& block, float left, float top, float width, TextAlign align,
              SDL_Color color, float stretchX);
    // Ends a frame: frees what has not been used for EVICT_AFTER_FRAMES frames.
    void EndFrame();
    size_t Size() const { return _blocks.size(); }

private:
    struct KeyView {
        std::string_view text;
        int size;
        bool bold;
    };
    struct Key {
        std::string text;
        int size;
        bool bold;
    };
    struct KeyLess {
        using is_transparent = void;
        static KeyView View(const Key& k) { return {k.text, k.size, k.bold}; }
        static KeyView View(const KeyView& k) { return k; }
        template <class A, class B>
        bool operator()(const A& a, const B& b) const {
            const KeyView x = View(a);
            const KeyView y = View(b);
            if (x.size != y.size) {
                return x.size < y.size;
            }
            if (x.bold != y.bold) {
                return x.bold < y.bold;
            }
            return x.text < y.text;
        }
    };
    struct Font {
        TTF_Font* font = nullptr;
        int64_t lastUsed = 0;
    };

    TTF_Font* FontFor(int pixelSize, bool bold);
    Block Render(std::string_view text, TTF_Font* font);
    static void Free(Block& block);

    SDL_Renderer* _renderer;
    bool _ttfStarted = false;
    std::vector<uint8_t> _faces[2];  // regular, bold: the font files, read once
    std::map<std::pair<int, bool>, Font> _fonts;
    std::map<Key, Block, KeyLess> _blocks;
    int64_t _frame = 1;
};

}  // namespace kolbrisk::engine
