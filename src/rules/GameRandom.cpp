// The seeded game generator and the clock-seeded source of fresh seeds.
#include "rules/GameRandom.h"

#include <chrono>
#include <random>

namespace kolbrisk::rules {

namespace {

// Fresh seeds only; they are recorded with the game, never replayed from this source.
std::mt19937& SeedRandom() {
    static std::mt19937 seedRandom(
        static_cast<uint32_t>(std::chrono::system_clock::now().time_since_epoch().count()));
    return seedRandom;
}

}  // namespace

int64_t GameRandom::SeedState(int32_t seed) {
    int32_t r = seed % MAX_INT32;  // truncated: the remainder keeps the seed's sign
    if (r < 0) {
        // One less than the modulus: the stored games were seeded this way. It is also why
        // -2147483646 lands on 0.
        r += MAX_INT32 - 1;
    }
    return r;
}

void GameRandom::SetSeed(int32_t seed) { _state = SeedState(seed); }

int32_t GameRandom::RandomSeed() {
    // From 1: seed 0 is dead (IsDeadSeed).
    std::uniform_int_distribution<int32_t> seeds(1, MAX_INT32 - 1);
    int32_t seed = seeds(SeedRandom());
    SetSeed(seed);
    return seed;
}

int32_t GameRandom::Random() {
    // The product wraps in two's complement like the 64-bit multiplication the games were
    // recorded with; doing it unsigned keeps that wrap well defined.
    int64_t product = static_cast<int64_t>(static_cast<uint64_t>(_state) * MINSTD);
    _state = product % MAX_INT32;
    count += 1;
    return static_cast<int32_t>(_state);
}

int32_t GameRandom::RandomRange(int32_t min, int32_t max) {
    // Widened so that no range can overflow; for every range a caller passes this equals the
    // 32-bit computation.
    int64_t range = static_cast<int64_t>(max) - min + 1;
    return static_cast<int32_t>(min + Random() % range);
}

}  // namespace kolbrisk::rules
