// The message that submits a finished game to the score service: key and tag in the clear, then
// the game number, score, highest number, seed and every move masked with the key, then a
// Fletcher-32 checksum. 29 + 4n bytes for n moves, integers big-endian.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "core/TurnData.h"

namespace kolbrisk::protocol {

struct ScoreSubmission {
    static constexpr size_t KEY_SIZE = 10;
    static constexpr size_t TAG_SIZE = 4;
    static constexpr size_t HEADER_SIZE = 25;  // key, tag, game number, score, number, seed
    static constexpr size_t TURN_SIZE = 4;
    static constexpr size_t CHECKSUM_SIZE = 4;
    // The game number field is 16-bit; players past this many games all send it.
    static constexpr int32_t MAX_GAME_NUMBER = 30000;

    std::array<uint8_t, KEY_SIZE> random1{};  // the masking key
    std::array<uint8_t, TAG_SIZE> random2{};  // the integrity tag
    int32_t gameNumber = 0;
    int32_t score = 0;
    int32_t maxNumber = 0;  // only its low 8 bits travel
    int32_t seed = 0;
    std::vector<core::TurnData> turns;

    // The request body.
    std::vector<uint8_t> BuildBody() const;

    // Reads a body back (for replaying a submitted game): none when its length or checksum is
    // wrong. The game number comes back capped and the highest number as its low 8 bits.
    static std::optional<ScoreSubmission> ReadBody(std::span<const uint8_t> body);
};

}  // namespace kolbrisk::protocol
