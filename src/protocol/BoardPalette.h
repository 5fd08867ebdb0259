// The colours of a board, one table for every picture of one: the game's screen and the
// services' drawing of a shared game read it, so a shared board looks like the played one.
#pragma once

#include <array>
#include <cstdint>

#include "engine/Math.h"

namespace kolbrisk::protocol {

class BoardPalette {
public:
    // 0xRRGGBB, colour n - 1 for number n, repeating after twelve. Picked by measurement: with
    // the number colour of higher contrast, every number reads at 4.8:1 or better; any two
    // numbers that can lie on one board together (up to advanceFrom - 1 apart, across the
    // repeat too) differ by at least 22 in CIEDE2000, and by at least 11 as a protanope,
    // deuteranope or tritanope sees them. The palette's test measures it.
    static constexpr std::array<uint32_t, 12> TILES = {
        0x93C3FF,  // 1 sky blue
        0xBF8944,  // 2 ochre
        0x34BD8D,  // 3 jade
        0xF690BB,  // 4 pink
        0xA07BFF,  // 5 violet
        0xFBDC87,  // 6 pale lemon
        0x3D7C70,  // 7 deep teal
        0xE47259,  // 8 coral
        0x90CA12,  // 9 lime
        0xB910B1,  // 10 magenta
        0xECEEEC,  // 11 ivory
        0x5A637B,  // 12 slate
    };
    static constexpr engine::Color NUMBER_ON_LIGHT{0.13f, 0.13f, 0.16f, 1};
    static constexpr engine::Color NUMBER_ON_DARK{1, 1, 1, 1};
    // An empty cell of the board, and what lies around the board.
    static constexpr engine::Color EMPTY_CELL{0.2f, 0.22f, 0.27f, 1};
    static constexpr engine::Color BACKGROUND{0.086f, 0.094f, 0.125f, 1};

    static engine::Color FromHex(uint32_t rgb);
    // The tile colour of number `number` (from 1).
    static engine::Color TileColor(int number);
    // Of the two number colours, the one with the higher contrast against a tile of `tile`.
    static engine::Color NumberColorOn(engine::Color tile);
};

}  // namespace kolbrisk::protocol
