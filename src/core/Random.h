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

    // Throws std::invalid_argument for a dead seed: such a state could never start a game.
    void SetSeed(int32_t seed);
    // Advances the state one step and returns its low 32 bits.
    int32_t Next() {
        if (_state < 0 || _state >= MAX_INT32) {
            return WideNext();  // only a restored state can be out here
        }
        // The product stays below 2^46, and as the modulus is 2^31 - 1, 2^31 is 1 modulo it:
        // the high bits fold onto the low ones, with at most one subtraction after. The
        // division this replaces cost more than the rest of a turn's draw.
        const auto product = static_cast<uint64_t>(_state) * MINSTD;
        uint64_t folded = (product & MAX_INT32) + (product >> 31);
        if (folded >= static_cast<uint64_t>(MAX_INT32)) {
            folded -= MAX_INT32;
        }
        _state = static_cast<int64_t>(folded);
        return static_cast<int32_t>(_state);
    }
    // One draw from min to max, both included.
    int32_t Range(int32_t min, int32_t max) {
        // Widened so that no range can overflow.
        const int64_t range = static_cast<int64_t>(max) - min + 1;
        const int32_t draw = Next();
        if (draw >= 0 && range > 0 && range <= MAX_INT32) {
            // The same remainder in 32 bits, which divide several times faster.
            return static_cast<int32_t>(
                min + static_cast<int64_t>(static_cast<uint32_t>(draw) % static_cast<uint32_t>(range)));
        }
        return static_cast<int32_t>(min + draw % range);
    }

    int64_t State() const { return _state; }
    // Restores a state exactly as State() gave it, without reduction; throws
    // std::invalid_argument for a dead state, which no draw ever leaves.
    void SetState(int64_t state);

private:
    int32_t WideNext();

    int64_t _state = 1;
};

}  // namespace kolbrisk::core
