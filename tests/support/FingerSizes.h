// Measures an interface as a phone's browser lays it out, in CSS pixels: every button and
// slider a player can press at least 48 x 48, every text drawn at least 12 high. The phones are
// the smallest the game is made for and two of today's, each less its notch and home bar.
#pragma once

#include <string>

namespace kolbrisk::engine {
class Node;
}

namespace kolbrisk::test {

struct Phone {
    const char* name;
    int cssWidth;
    int cssHeight;  // the safe area's
    float scale;    // device pixels per CSS pixel
    int PixelWidth() const;
    int PixelHeight() const;
};

inline constexpr Phone PHONES[] = {{"360 x 640", 360, 640, 3},
                                   {"360 x 780 less its notch", 360, 702, 3},
                                   {"412 x 915 less its notch", 412, 859, 2.625f}};

struct FingerSizes {
    // One line per button, slider or text under the limits, with its size.
    std::string failures;
    int buttons = 0;
    int texts = 0;
};

// Walks the active part of the tree under `node`: interface rectangles at `canvasScale` screen
// pixels per canvas unit, world texts at `pixelsPerUnit`, `dpr` screen pixels per CSS pixel.
void MeasureFingerSizes(const engine::Node& node, float canvasScale, float pixelsPerUnit,
                        float dpr, FingerSizes& found);

}  // namespace kolbrisk::test
