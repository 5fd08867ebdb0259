// Park-Miller with the recorded games' 64-bit wrap, and the reduction of seeds into its range.
#include "core/Random.h"

#include <stdexcept>

namespace kolbrisk::core {

int64_t Random::SeedState(int32_t seed) {
    int32_t r = seed % MAX_INT32;  // truncated: the remainder keeps the seed's sign
    if (r < 0) {
        // One less than the modulus: the stored games were seeded this way. It is also why
        // -2147483646 lands on 0.
        r += MAX_INT32 - 1;
    }
    return r;
}

void Random::SetSeed(int32_t seed) {
    if (IsDeadSeed(seed)) {
        throw std::invalid_argument("the seed cannot start a game");
    }
    _state = SeedState(seed);
}

void Random::SetState(int64_t state) {
    if (IsDeadState(state)) {
        throw std::invalid_argument("the random state is dead");
    }
    _state = state;
}

int32_t Random::Next() {
    if (_state >= 0 && _state < MAX_INT32) {
        // Every state a draw leaves is here. The product stays below 2^46, and as the modulus is
        // 2^31 - 1, 2^31 is 1 modulo it: the high bits fold onto the low ones, with at most one
        // subtraction after. The division this replaces was most of a turn's time.
        const auto product = static_cast<uint64_t>(_state) * MINSTD;
        uint64_t folded = (product & MAX_INT32) + (product >> 31);
        if (folded >= static_cast<uint64_t>(MAX_INT32)) {
            folded -= MAX_INT32;
        }
        _state = static_cast<int64_t>(folded);
        return static_cast<int32_t>(_state);
    }
    // A restored state outside the range. The product wraps in two's complement like the
    // 64-bit multiplication the games were recorded with; doing it unsigned keeps that wrap
    // well defined.
    const auto product = static_cast<int64_t>(static_cast<uint64_t>(_state) * MINSTD);
    _state = product % MAX_INT32;
    return static_cast<int32_t>(_state);
}

int32_t Random::Range(int32_t min, int32_t max) {
    // Widened so that no range can overflow.
    const int64_t range = static_cast<int64_t>(max) - min + 1;
    const int32_t draw = Next();
    if (draw >= 0 && range > 0 && range <= INT32_MAX) {
        // The same remainder in 32 bits, which divide several times faster.
        return static_cast<int32_t>(min + static_cast<int64_t>(static_cast<uint32_t>(draw) %
                                                             static_cast<uint32_t>(range)));
    }
    return static_cast<int32_t>(min + draw % range);
}

}  // namespace kolbrisk::core
