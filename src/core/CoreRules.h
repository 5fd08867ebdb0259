// The rule settings a game is played with; the game screen's settings give them their values.
#pragma once

namespace kolbrisk::core {

struct CoreRules {
    int width = 6;
    int height = 7;
    int nextTilesHeight = 2;
    int initialHeight = 4;
    int minValueAtStart = 1;
    int maxValueAtStart = 3;
    int advanceFrom = 6;
    int points = 6;  // combo points in the row; a full row raises a barrier
};

}  // namespace kolbrisk::core
