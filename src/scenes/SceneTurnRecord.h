// The turn record's fingerprints as the game screen gives them: a recorded game replayed through
// the headless game, unbroken and with a save and restore before every move, with what the screen
// shows (its tiles, score, barriers and combo points) checked against the core's at every turn.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "verify/StateHash.h"
#include "verify/TurnRecord.h"
#include "scenes/GameSettings.h"

namespace kolbrisk::scenes {

class HeadlessGame;

// The fingerprint of the headless game's present state: what the screen shows as it shows it,
// the rest as its core holds it.
uint32_t HashSceneState(HeadlessGame& game);
// Whether the screen shows exactly the core's state.
bool ScreenShowsCore(HeadlessGame& game);

// What the recorded games reached, to show that the record covers the rules that matter.
struct RecordCoverage {
    int games = 0;
    int turns = 0;
    int advances = 0;
    int barriersRaised = 0;
    int lostTileEnds = 0;
    int noSwapEnds = 0;
    // Turns after which the screen showed other than its core held; their fingerprint is 0.
    int screenDifferences = 0;
};

// Plays `moves` from `seed` and fills the game's fingerprints; stops at the first illegal move,
// leaving the record short, which no comparison with a whole record passes.
verify::RecordedGame RecordThroughScene(uint8_t player, int32_t seed,
                                      const std::vector<std::pair<uint8_t, uint8_t>>& moves,
                                      const GameSettings& settings = {},
                                      RecordCoverage* coverage = nullptr,
                                      bool fastAnimations = false);

}  // namespace kolbrisk::scenes
