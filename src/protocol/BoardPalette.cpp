#include "protocol/BoardPalette.h"

#include "engine/ColorMeasure.h"

namespace kolbrisk::protocol {

engine::Color BoardPalette::FromHex(uint32_t rgb) {
    return {static_cast<float>((rgb >> 16) & 0xFF) / 255.f,
            static_cast<float>((rgb >> 8) & 0xFF) / 255.f, static_cast<float>(rgb & 0xFF) / 255.f,
            1};
}

engine::Color BoardPalette::TileColor(int number) {
    const int count = static_cast<int>(TILES.size());
    // Numbers from 1; anything below still gets a colour rather than reading out of the table.
    const int index = ((number - 1) % count + count) % count;
    return FromHex(TILES[static_cast<size_t>(index)]);
}

engine::Color BoardPalette::NumberColorOn(engine::Color tile) {
    return engine::ContrastRatio(tile, NUMBER_ON_LIGHT) >=
                   engine::ContrastRatio(tile, NUMBER_ON_DARK)
               ? NUMBER_ON_LIGHT
               : NUMBER_ON_DARK;
}

}  // namespace kolbrisk::protocol
