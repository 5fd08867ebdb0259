// Finding the faces, rendering lines with SDL2_ttf, drawing them tinted, and freeing what went
// out of use.
#include "engine/sdl/SdlTextCache.h"

#include <cmath>
#include <cstdio>
#include <memory>

#include "engine/Log.h"

namespace kolbrisk::engine {

namespace {

// Turns text into one texture per line and keeps the results for reuse. The constructor loads the
// faces into memory, in this array's order, regular then bold, which FontFor relies on when it
// picks an index. Get looks up a block by text, size and weight, and on a miss has FontFor open
// the font and Render fill the block; Draw then tints and places it. Get and FontFor stamp what
// they touch with the current frame, and EndFrame frees whatever has gone too long without a
// stamp.
const char* const FACE_FILES[2] = {"DejaVuSans.ttf", "DejaVuSans-Bold.ttf"};

// C's stdio rather than a file stream: in the browser build a stream brings the whole locale
// machinery of the C++ library into the page.
std::vector<uint8_t> ReadFile(const std::string& path) {
    const std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "rb"),
                                                                &std::fclose);
    if (!file) {
        return {};
    }
    std::vector<uint8_t> bytes;
    uint8_t block[16384];
    for (size_t got; (got = std::fread(block, 1, sizeof block, file.get())) > 0;) {
        bytes.insert(bytes.end(), block, block + got);
    }
    // A read error discards the bytes already gathered, so a partial face is not kept.
    return std::ferror(file.get()) ? std::vector<uint8_t>() : bytes;
}

}  // namespace

SdlTextCache::SdlTextCache(SDL_Renderer* renderer, const std::string& fontFolder)
    : _renderer(renderer) {
    // On failure _ttfStarted stays false, so the destructor does not call TTF_Quit without a
    // matching start.
    if (TTF_Init() != 0) {
        Log(std::string("Cannot start SDL2_ttf, texts are not drawn: ") + TTF_GetError());
        return;
    }
    _ttfStarted = true;
    for (int face = 0; face < 2; ++face) {
        for (const std::string& folder : {fontFolder, std::string(SYSTEM_FONT_FOLDER)}) {
            // Each face is searched for separately, so the regular one may come from fontFolder
            // and the bold one from the system folder. A face already found is not replaced.
            if (!folder.empty() && _faces[face].empty()) {
                _faces[face] = ReadFile(folder + "/" + FACE_FILES[face]);
            }
        }
    }
    if (!HasFonts()) {
        Log("DejaVu Sans not found in \"" + fontFolder + "\" or " + SYSTEM_FONT_FOLDER +
            ", texts are not drawn");
    }
}

SdlTextCache::~SdlTextCache() {
    for (auto& [key, block] : _blocks) {
        Free(block);
    }
    // Fonts must be closed before TTF_Quit shuts the library down.
    for (auto& [key, font] : _fonts) {
        TTF_CloseFont(font.font);
    }
    if (_ttfStarted) {
        TTF_Quit();
    }
}

TTF_Font* SdlTextCache::FontFor(int pixelSize, bool bold) {
    auto it = _fonts.find({pixelSize, bold});
    if (it == _fonts.end()) {
        const std::vector<uint8_t>& face = _faces[bold ? 1 : 0];
        // SDL reads this memory in place and the open font keeps using it, so _faces must not
        // change while any font is open.
        SDL_RWops* data = SDL_RWFromConstMem(face.data(), static_cast<int>(face.size()));
        // The 1 hands the stream to SDL2_ttf, which closes it with the font and also when opening
        // fails.
        TTF_Font* font = TTF_OpenFontRW(data, 1, pixelSize);
        if (!font) {
            return nullptr;
        }
        TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
        it = _fonts.emplace(std::make_pair(pixelSize, bold), Font{font, 0}).first;
    }
    it->second.lastUsed = _frame;
    return it->second.font;
}

SdlTextCache::Block SdlTextCache::Render(std::string_view text, TTF_Font* font) {
    Block block;
    block.lineSkip = TTF_FontLineSkip(font);
    block.fontHeight = TTF_FontHeight(font);
    const SDL_Color white{255, 255, 255, 255};
    size_t start = 0;
    for (;;) {
        const size_t end = text.find('\n', start);
        // With no further newline the count is npos, which takes the rest. "a\n\nb" gives three
        // lines, and an empty text gives one empty line.
        const std::string line(
            text.substr(start, end == std::string_view::npos ? end : end - start));
        Line rendered;
        // An empty line gets no texture but is still added below, so it keeps its place in the
        // spacing.
        if (!line.empty()) {
            if (SDL_Surface* surface = TTF_RenderUTF8_Blended(font, line.c_str(), white)) {
                rendered.texture = SDL_CreateTextureFromSurface(_renderer, surface);
                rendered.width = surface->w;
                rendered.height = surface->h;
                SDL_FreeSurface(surface);
                SDL_SetTextureBlendMode(rendered.texture, SDL_BLENDMODE_BLEND);
                // Only a stretched text is resampled; at 1:1 this changes nothing.
                SDL_SetTextureScaleMode(rendered.texture, SDL_ScaleModeLinear);
            }
        }
        block.width = std::max(block.width, rendered.width);
        block.lines.push_back(rendered);
        if (end == std::string_view::npos) {
            break;
        }
        start = end + 1;
    }
    return block;
}

// The returned block belongs to the cache and may be erased by EndFrame, so callers should use it
// within the frame and ask again in the next.
const SdlTextCache::Block* SdlTextCache::Get(std::string_view text, int pixelSize, bool bold) {
    if (!HasFonts() || pixelSize < 1) {
        return nullptr;
    }
    // The view key lets a hit avoid copying the text; a string is built only when a block is
    // added.
    auto it = _blocks.find(KeyView{text, pixelSize, bold});
    if (it == _blocks.end()) {
        TTF_Font* font = FontFor(pixelSize, bold);
        if (!font) {
            return nullptr;
        }
        it = _blocks.emplace(Key{std::string(text), pixelSize, bold}, Render(text, font)).first;
    }
    it->second.lastUsed = _frame;
    return &it->second;
}

void SdlTextCache::Draw(const Block& block, float left, float top, float width, TextAlign align,
                        SDL_Color color, float stretchX) {
    float y = top;
    for (const Line& line : block.lines) {
        if (line.texture) {
            const float lineWidth = static_cast<float>(line.width) * stretchX;
            float x = left;
            if (align == TextAlign::Center) {
                x = left + (width - lineWidth) / 2;
            } else if (align == TextAlign::Right) {
                x = left + width - lineWidth;
            }
            // Colour is not part of the cache key, so texts of different colours share these
            // textures and the tint must be set before each copy.
            SDL_SetTextureColorMod(line.texture, color.r, color.g, color.b);
            SDL_SetTextureAlphaMod(line.texture, color.a);
            // Whole pixels keep the glyphs as sharp as they were rendered.
            const SDL_FRect dest{std::round(x), std::round(y), std::round(lineWidth),
                                 static_cast<float>(line.height)};
            SDL_RenderCopyF(_renderer, line.texture, nullptr, &dest);
        }
        // Lines without a texture advance y too, which keeps blank lines visible as gaps.
        y += static_cast<float>(block.lineSkip);
    }
}

void SdlTextCache::Free(Block& block) {
    for (Line& line : block.lines) {
        if (line.texture) {
            SDL_DestroyTexture(line.texture);
        }
    }
    block.lines.clear();
}

void SdlTextCache::EndFrame() {
    const int64_t oldest = _frame - EVICT_AFTER_FRAMES;
    for (auto it = _blocks.begin(); it != _blocks.end();) {
        if (it->second.lastUsed < oldest) {
            Free(it->second);
            it = _blocks.erase(it);
        } else {
            ++it;
        }
    }
    // A font is stamped only when a new block is rendered, so it can be closed while its blocks
    // are still drawn. They hold finished textures and do not need it; a later miss opens it again
    // from memory.
    for (auto it = _fonts.begin(); it != _fonts.end();) {
        if (it->second.lastUsed < oldest) {
            TTF_CloseFont(it->second.font);
            it = _fonts.erase(it);
        } else {
            ++it;
        }
    }
    ++_frame;
}

}  // namespace kolbrisk::engine
