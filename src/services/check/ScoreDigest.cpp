#include "services/check/ScoreDigest.h"

#include <openssl/evp.h>

namespace kolbrisk::services {

namespace {

std::vector<uint8_t> Sha256(std::span<const uint8_t> input) {
    std::vector<uint8_t> digest(SCORE_DIGEST_SIZE);
    unsigned int size = 0;
    if (EVP_Digest(input.data(), input.size(), digest.data(), &size, EVP_sha256(), nullptr) != 1 ||
        size != SCORE_DIGEST_SIZE) {
        return {};
    }
    return digest;
}

}  // namespace

std::vector<uint8_t> BodyDigest(std::span<const uint8_t> body) {
    return Sha256(body);
}

std::vector<uint8_t> ScoreDigest(int32_t seed, std::span<const core::TurnData> moves) {
    std::vector<uint8_t> input;
    input.reserve(4 + 2 * moves.size());
    const auto u = static_cast<uint32_t>(seed);
    for (const int shift : {24, 16, 8, 0}) {
        input.push_back(static_cast<uint8_t>(u >> shift));
    }
    for (const core::TurnData& move : moves) {
        input.push_back(move.Tile1Idx);
        input.push_back(move.Tile2Idx);
    }
    return Sha256(input);
}

}  // namespace kolbrisk::services
