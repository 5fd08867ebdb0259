// Building and reading the score submission body.
#include "protocol/ScoreSubmission.h"

#include <algorithm>

#include "protocol/ScoresClientUtils.h"

namespace kolbrisk::protocol {

namespace {

void Append(std::vector<uint8_t>& out, std::span<const uint8_t> bytes) {
    out.insert(out.end(), bytes.begin(), bytes.end());
}

// The payload starts after the key and the tag; its byte i is masked with key byte i mod 10.
void Mask(std::span<uint8_t> payload, std::span<const uint8_t, ScoreSubmission::KEY_SIZE> key) {
    for (size_t i = 0; i < payload.size(); ++i) {
        payload[i] ^= key[i % key.size()];
    }
}

int32_t Int32At(std::span<const uint8_t> bytes, size_t offset) {
    return static_cast<int32_t>(static_cast<uint32_t>(bytes[offset]) << 24 |
                                static_cast<uint32_t>(bytes[offset + 1]) << 16 |
                                static_cast<uint32_t>(bytes[offset + 2]) << 8 |
                                static_cast<uint32_t>(bytes[offset + 3]));
}

int16_t Int16At(std::span<const uint8_t> bytes, size_t offset) {
    return static_cast<int16_t>(static_cast<uint16_t>(bytes[offset] << 8 | bytes[offset + 1]));
}

}  // namespace

std::vector<uint8_t> ScoreSubmission::BuildBody() const {
    std::vector<uint8_t> body;
    body.reserve(HEADER_SIZE + TURN_SIZE * turns.size() + CHECKSUM_SIZE);
    Append(body, random1);
    Append(body, random2);
    auto games = static_cast<int16_t>(std::min(gameNumber, MAX_GAME_NUMBER));
    Append(body, ScoresClientUtils::Int16ToBytesBE(games));
    Append(body, ScoresClientUtils::Int32ToBytesBE(score));
    body.push_back(static_cast<uint8_t>(maxNumber & 0xFF));
    Append(body, ScoresClientUtils::Int32ToBytesBE(seed));
    for (const core::TurnData& turn : turns) {
        body.push_back(turn.Tile1Idx);
        body.push_back(turn.Tile2Idx);
        Append(body, ScoresClientUtils::Int16ToBytesBE(turn.Score));
    }
    Mask(std::span(body).subspan(KEY_SIZE + TAG_SIZE), random1);
    // The checksum covers the masked bytes, as they travel.
    Append(body, ScoresClientUtils::CalculateChecksum(body));
    return body;
}

std::optional<ScoreSubmission> ScoreSubmission::ReadBody(std::span<const uint8_t> body) {
    if (body.size() < HEADER_SIZE + CHECKSUM_SIZE ||
        (body.size() - HEADER_SIZE - CHECKSUM_SIZE) % TURN_SIZE != 0) {
        return std::nullopt;
    }
    std::span<const uint8_t> signedPart = body.first(body.size() - CHECKSUM_SIZE);
    std::array<uint8_t, CHECKSUM_SIZE> checksum = ScoresClientUtils::CalculateChecksum(signedPart);
    if (!std::equal(checksum.begin(), checksum.end(), body.end() - CHECKSUM_SIZE)) {
        return std::nullopt;
    }

    ScoreSubmission submission;
    std::copy_n(body.begin(), KEY_SIZE, submission.random1.begin());
    std::copy_n(body.begin() + KEY_SIZE, TAG_SIZE, submission.random2.begin());
    std::vector<uint8_t> plain(signedPart.begin(), signedPart.end());
    Mask(std::span(plain).subspan(KEY_SIZE + TAG_SIZE), submission.random1);

    submission.gameNumber = Int16At(plain, 14);
    submission.score = Int32At(plain, 16);
    submission.maxNumber = plain[20];
    submission.seed = Int32At(plain, 21);
    submission.turns.reserve((plain.size() - HEADER_SIZE) / TURN_SIZE);
    for (size_t offset = HEADER_SIZE; offset < plain.size(); offset += TURN_SIZE) {
        submission.turns.push_back({plain[offset], plain[offset + 1], Int16At(plain, offset + 2)});
    }
    return submission;
}

}  // namespace kolbrisk::protocol
