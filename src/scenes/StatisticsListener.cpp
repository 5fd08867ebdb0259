/*
 * Turns a loaded game and a finished one into usage events, and does nothing when there is no
 * sender.
 */
#include "scenes/StatisticsListener.h"

#include <cmath>
#include <string>

#include "game/GameController.h"
#include "stats/StatsSender.h"

namespace kolbrisk::scenes {

void StatisticsListener::GameLoaded(const core::GameCore&) {
    if (statsSender) {
        statsSender->Event("load");
    }
}

// Whole seconds, ties to even, as the save file keeps them.
void StatisticsListener::GameOver(const core::GameCore& game) {
    if (!statsSender) {
        return;
    }
    // In the default rounding mode 62.5 becomes 62 and 63.5 becomes 64. gameController must be set
    // by now.
    const int seconds = static_cast<int>(std::nearbyint(gameController->TotalPlayTimeSeconds()));
    statsSender->Event("game_over", {{"score", std::to_string(game.Score())},
                                     {"max_number", std::to_string(game.MaxNumber())},
                                     {"time", std::to_string(seconds)}});
}

}  // namespace kolbrisk::scenes
