// The game scene's settings that take more than a literal: the tile palette.
#include "scenes/GameSettings.h"

#include "protocol/BoardPalette.h"

namespace kolbrisk::scenes {

std::vector<engine::Color> TilePalette() {
    std::vector<engine::Color> colors;
    for (const uint32_t rgb : protocol::BoardPalette::TILES) {
        colors.push_back(protocol::BoardPalette::FromHex(rgb));
    }
    return colors;
}

}  // namespace kolbrisk::scenes
