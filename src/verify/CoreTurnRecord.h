// The turn record's fingerprints as the game core gives them, for the proof that the core plays
// every recorded game exactly as the game screen's components did.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "core/CoreRules.h"
#include "verify/TurnRecord.h"

namespace kolbrisk::core {
class GameCore;
}

namespace kolbrisk::verify {


uint32_t HashCoreState(const core::GameCore& game);

// Plays `moves` from `seed`, unbroken, then from each turn's save restored; stops at the first
// illegal move, leaving the record short.
RecordedGame RecordThroughCore(uint8_t player, int32_t seed,
                               const std::vector<std::pair<uint8_t, uint8_t>>& moves,
                               const core::CoreRules& rules = {});

}  // namespace kolbrisk::verify
