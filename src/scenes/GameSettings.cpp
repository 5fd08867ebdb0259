#include "scenes/GameSettings.h"

namespace kolbrisk::scenes {

namespace {
engine::Color Hex(unsigned rgb) {
    return {static_cast<float>((rgb >> 16) & 0xFF) / 255.0f,
            static_cast<float>((rgb >> 8) & 0xFF) / 255.0f, static_cast<float>(rgb & 0xFF) / 255.0f,
            1};
}
}  // namespace

std::vector<engine::Color> TilePalette() {
    return {
        Hex(0x4E9BE6),  // 1 sky blue
        Hex(0xF2A541),  // 2 amber
        Hex(0x3FB68B),  // 3 jade
        Hex(0xE8598B),  // 4 rose
        Hex(0x8E6CEF),  // 5 violet
        Hex(0xF4D35E),  // 6 lemon
        Hex(0x2C7DA0),  // 7 deep teal
        Hex(0xEE6C4D),  // 8 coral
        Hex(0x9BC53D),  // 9 lime
        Hex(0xB5179E),  // 10 magenta
        Hex(0xF7F7F2),  // 11 ivory
        Hex(0x5C6B8A),  // 12 slate
    };
}

}  // namespace kolbrisk::scenes
