// The integrity tag of a score submission: a Fletcher-32 checksum over the game's check score,
// check maximum and bytes of its masking key. The game computes it after every settled
// sequence; the score service, having replayed the game, computes it again and compares.
#pragma once

#include <array>
#include <cstdint>

#include "protocol/ScoreSubmission.h"

namespace kolbrisk::protocol {

using MaskingKey = std::array<uint8_t, ScoreSubmission::KEY_SIZE>;
using Tag = std::array<uint8_t, ScoreSubmission::TAG_SIZE>;

// The 16 bytes the tag is computed over, in order (docs/services.md, "The integrity tag"):
//   key[1] key[6] | score (4, big-endian) | key[3] | maxNumber low 16 bits (2, big-endian) |
//   key[8] | score * 2654435761 mod 2^32 (4, big-endian) | key[0] key[9]
std::array<uint8_t, 16> IntegrityTagInput(const MaskingKey& random1, int32_t checkScore,
                                          int32_t checkMaxNumber);

// The tag sent as `random2`: ScoresClientUtils::CalculateChecksum of IntegrityTagInput.
Tag ComputeIntegrityTag(const MaskingKey& random1, int32_t checkScore, int32_t checkMaxNumber);

}  // namespace kolbrisk::protocol
