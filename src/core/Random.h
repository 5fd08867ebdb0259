// The game's source of chance as an object: the Park-Miller minimal standard generator on a
// 64-bit state, drawn exactly as the recorded games were, so that a game replays from its seed.
// Each game owns one; nothing here is shared between games or threads.
#pragma once

#include <cstdint>

namespace kolbrisk::core {

class Random {
public:
    static constexpr int32_t MAX_INT32 = 2147483647;  // the modulus, 2^31 - 1
    static constexpr int32_t MINSTD = 16807;          // the multiplier

    // The state a seed gives: the seed reduced into 0 .. 2147483646.
    static int64_t StateOf(int32_t seed);
    // Whether `seed` gives the state 0, where every draw gives 0 for ever; judged by the state,
    // since a negative seed can reach 0 too.
    static bool IsDeadSeed(int32_t seed) { return StateOf(seed) == 0; }

    // Throws std::invalid_argument for a dead seed: such a state could never start a game.
    void SetSeed(int32_t seed);
    // Advances the state one step and returns its low 32 bits.
    int32_t Next();
    // One draw from min to max, both included.
    int32_t Range(int32_t min, int32_t max);

    int64_t State() const { return _state; }
    // Restores a state exactly as State() gave it, without reduction; throws
    // std::invalid_argument for 0, the state no draw ever leaves.
    void SetState(int64_t state);

private:
    int64_t _state = 1;
};

}  // namespace kolbrisk::core
