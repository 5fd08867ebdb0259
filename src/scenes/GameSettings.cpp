// The game scene's settings that take more than a literal: the tile palette.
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
        Hex(0x93C3FF),  // 1 sky blue
        Hex(0xBF8944),  // 2 ochre
        Hex(0x34BD8D),  // 3 jade
        Hex(0xF690BB),  // 4 pink
        Hex(0xA07BFF),  // 5 violet
        Hex(0xFBDC87),  // 6 pale lemon
        Hex(0x3D7C70),  // 7 deep teal
        Hex(0xE47259),  // 8 coral
        Hex(0x90CA12),  // 9 lime
        Hex(0xB910B1),  // 10 magenta
        Hex(0xECEEEC),  // 11 ivory
        Hex(0x5A637B),  // 12 slate
    };
}

}  // namespace kolbrisk::scenes
