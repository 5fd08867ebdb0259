// Reading the renderer's pixels as RGBA bytes and writing them with stb_image_write.
#include "engine/sdl/SdlScreenshot.h"

#include <stdexcept>

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>  // PNG encoding, from libstb-dev

namespace kolbrisk::engine {

SdlScreenshot SdlScreenshot::Read(SDL_Renderer* renderer) {
    SdlScreenshot shot;
    int width = 0;
    int height = 0;
    if (SDL_GetRendererOutputSize(renderer, &width, &height) != 0 || width <= 0 || height <= 0) {
        return shot;
    }
    shot._rgba.resize(static_cast<size_t>(width) * height * 4);
    // ABGR8888 is R, G, B, A in memory order on a little-endian machine; RGBA32 names that.
    if (SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_RGBA32, shot._rgba.data(),
                             width * 4) != 0) {
        shot._rgba.clear();
        return shot;
    }
    shot._width = width;
    shot._height = height;
    return shot;
}

SdlScreenshot::Rgba SdlScreenshot::At(int x, int y) const {
    if (x < 0 || y < 0 || x >= _width || y >= _height) {
        throw std::out_of_range("Pixel outside the screenshot");
    }
    const size_t offset = (static_cast<size_t>(_height - 1 - y) * _width + x) * 4;
    return {_rgba[offset], _rgba[offset + 1], _rgba[offset + 2], _rgba[offset + 3]};
}

bool SdlScreenshot::WritePng(const std::string& path) const {
    return !Empty() &&
           stbi_write_png(path.c_str(), _width, _height, 4, _rgba.data(), _width * 4) != 0;
}

}  // namespace kolbrisk::engine
