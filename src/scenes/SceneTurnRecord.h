// The turn record's fingerprints as the game screen's own components give them: a recorded game
// replayed through the headless game, unbroken and with a save and restore before every move.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "core/StateHash.h"
#include "core/TurnRecord.h"
#include "scenes/GameSettings.h"

namespace kolbrisk::scenes {

class HeadlessGame;

// The fingerprint of the headless game's present state.
uint32_t HashSceneState(HeadlessGame& game);

// What the recorded games reached, to show that the record covers the rules that matter.
struct RecordCoverage {
    int games = 0;
    int turns = 0;
    int advances = 0;
    int barriersRaised = 0;
    int lostTileEnds = 0;
    int noSwapEnds = 0;
};

// Plays `moves` from `seed` and fills the game's fingerprints; stops at the first illegal move,
// leaving the record short, which no comparison with a whole record passes.
core::RecordedGame RecordThroughScene(uint8_t player, int32_t seed,
                                      const std::vector<std::pair<uint8_t, uint8_t>>& moves,
                                      const GameSettings& settings = {},
                                      RecordCoverage* coverage = nullptr);

}  // namespace kolbrisk::scenes
