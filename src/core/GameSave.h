// A game in progress as it is saved at the start of a turn: everything needed to continue it
// exactly (random state included) and, once it is over, to submit it for replay.
#pragma once

#include <cstdint>
#include <vector>

#include "core/TileSave.h"
#include "core/TurnData.h"

namespace kolbrisk::core {

struct GameSave {
    int Seed = 0;
    // The random source's state after this turn's next tiles were drawn.
    int64_t RandomState = 0;
    int Score = 0;
    // Raised barriers not yet used.
    int Barriers = 0;
    // Filled combo points of the current row.
    int BarrierPoints = 0;
    // Booked play time, whole seconds.
    int TimeSeconds = 0;
    // Every tile of the board and of the next-tile rows, in the board's order.
    std::vector<TileSave> Tiles;
    // Every move so far, in the order played.
    std::vector<TurnData> TurnsData;

    friend bool operator==(const GameSave&, const GameSave&) = default;
};

}  // namespace kolbrisk::core
