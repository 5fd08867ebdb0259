// The pixels of the frame being drawn, read back from the renderer before it is presented:
// written as a PNG for screenshots, and read point by point by tests.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <string>
#include <vector>

namespace kolbrisk::engine {

class SdlScreenshot {
public:
    struct Rgba {
        uint8_t r = 0;
        uint8_t g = 0;
        uint8_t b = 0;
        uint8_t a = 0;
        friend bool operator==(Rgba, Rgba) = default;
    };

    // Empty when the renderer cannot be read.
    static SdlScreenshot Read(SDL_Renderer* renderer);

    int Width() const { return _width; }
    int Height() const { return _height; }
    bool Empty() const { return _rgba.empty(); }
    // The pixel at x from the left and y from the bottom, as the engine counts screen points.
    Rgba At(int x, int y) const;
    // False when the file cannot be written.
    bool WritePng(const std::string& path) const;

private:
    int _width = 0;
    int _height = 0;
    std::vector<uint8_t> _rgba;  // rows from the top, 4 bytes a pixel
};

}  // namespace kolbrisk::engine
