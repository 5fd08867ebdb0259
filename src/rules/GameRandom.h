// The one source of chance in the rules: the Park-Miller minimal standard generator on a
// process-wide 64-bit state. A game is replayed from its seed, so every draw must match bit for
// bit.
#pragma once

#include <cstdint>

namespace kolbrisk::rules {

class GameRandom {
public:
    static constexpr int32_t MAX_INT32 = 2147483647;  // the modulus, 2^31 - 1
    static constexpr int32_t MINSTD = 16807;          // the multiplier

    // Draws made through Random() since the program started; diagnostics only, never reset.
    static inline int32_t count = 0;

    GameRandom() = delete;

    // Reduces the seed into 0 .. 2147483646 and makes it the state.
    static void SetSeed(int32_t seed);

    // Seeds the state with a fresh, non-replayed value and returns it so it can be recorded.
    static int32_t RandomSeed();

    // The state SetSeed(seed) gives.
    static int64_t SeedState(int32_t seed);

    // Whether every draw from `state` on gives 0: every start block then holds a line and would
    // be drawn again without end, so no game can start from it.
    //
    // Why this is the whole test: a draw maps s to s * 16807 mod M with M = 2^31 - 1 prime. As
    // 0 < 16807 < M, M divides s * 16807 exactly when M divides s, so a multiple of M steps to 0
    // and any other state steps to a state that is again no multiple of M. The product is exact
    // for every state a game accepts (seeds give 0 .. M - 1, saves at most INT64_MAX / 16807).
    static bool IsDeadState(int64_t state) { return state % MAX_INT32 == 0; }

    // Whether no game can start from `seed`: decided by the state it gives, never by a list of
    // seeds. Exactly 0, 2147483647, -2147483647 and -2147483646 are dead.
    static bool IsDeadSeed(int32_t seed) { return IsDeadState(SeedState(seed)); }

    // Advances the state one step and returns its low 32 bits.
    static int32_t Random();

    // One draw from min to max, both included; callers pass max of at least min.
    static int32_t RandomRange(int32_t min, int32_t max);

    static int64_t GetState() { return _state; }

    // Restores a state exactly as GetState() gave it, without reduction.
    static void SetState(int64_t state) { _state = state; }

private:
    static inline int64_t _state = 1;
};

}  // namespace kolbrisk::rules
