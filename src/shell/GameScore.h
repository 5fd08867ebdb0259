// One finished game as the local scores file records it: when, the final score, the highest
// number, and the online rank's percentages (-1 while the score service has not answered).
#pragma once

#include <chrono>

namespace kolbrisk::shell {

struct GameScore {
    // When the game-over panel received the game's scores.
    std::chrono::system_clock::time_point DateTime;
    int Score = 0;
    int MaxNumber = 0;
    // Shares of the period's games that this score beat, in percent.
    float HigherThanPercent24h = -1;
    float HigherThanPercent7d = -1;
    float HigherThanPercent28d = -1;
};

}  // namespace kolbrisk::shell
