// A saved game as a real one looks on the 6 x 7 board with 2 next-tile rows, with the values
// that are easy to get wrong: a negative seed, a random state past 32 bits and extreme moves.
#pragma once

#include "core/GameSave.h"

namespace kolbrisk::game::test {

inline core::GameSave SampleGameSave() {
    core::GameSave save;
    save.Seed = -2147483647 - 1;
    save.RandomState = (int64_t{1} << 40) + 12345;
    save.Score = 1234567;
    save.Barriers = 2;
    save.BarrierPoints = 5;
    save.TimeSeconds = 3601;
    save.Tiles = {{0, 0, 2}, {1, 0, 1}, {2, 0, 3}, {3, 0, 12}, {4, 0, 1},
                  {5, 0, 2}, {0, 1, 5}, {5, 1, 4}, {2, 7, 1},  {5, 8, 3}};
    save.TurnsData = {{41, 35, -32768}, {0, 1, 32767}, {255, 254, -1}, {7, 13, 0}};
    return save;
}

}  // namespace kolbrisk::game::test
