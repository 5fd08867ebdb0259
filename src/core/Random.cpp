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

int32_t Random::WideNext() {
    // The product wraps in two's complement like the 64-bit multiplication the games were
    // recorded with; doing it unsigned keeps that wrap well defined.
    const auto product = static_cast<int64_t>(static_cast<uint64_t>(_state) * MINSTD);
    _state = product % MAX_INT32;
    return static_cast<int32_t>(_state);
}

}  // namespace kolbrisk::core
