// One move of a game: the cell indices of the dragged tile and of the tile it was dropped on,
// taken before the swap, and the move's score. Saved with the game and sent with the score.
#pragma once

#include <cstdint>

namespace kolbrisk::core {

struct TurnData {
    uint8_t Tile1Idx = 0;
    uint8_t Tile2Idx = 0;
    int16_t Score = 0;

    friend bool operator==(const TurnData&, const TurnData&) = default;
};

}  // namespace kolbrisk::core
