// A game's identity whatever key it was sent under: SHA-256 of its seed and its moves. A hash a
// client cannot steer, because a made-up collision would give one game another's stored answer.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "core/TurnData.h"

namespace kolbrisk::services {

constexpr size_t SCORE_DIGEST_SIZE = 32;

// Over the seed (32-bit big-endian) and each move's two cell indices; the turns' scores and
// everything else a client writes stay out, so that they can be compared with the stored game.
// Empty when the hash library fails (it cannot allocate).
std::vector<uint8_t> ScoreDigest(int32_t seed, std::span<const core::TurnData> moves);
// SHA-256 of a whole body: what an exact resend repeats.
std::vector<uint8_t> BodyDigest(std::span<const uint8_t> body);

}  // namespace kolbrisk::services
