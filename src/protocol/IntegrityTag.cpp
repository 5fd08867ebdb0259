// The tag's input sequence. The key bytes make every game's tag different, so a tag taken from
// one game does not fit another; the scrambled copy of the score keeps a change of the score
// from being cancelled in the Fletcher sums by a matching change of the highest number. It is a
// consistency check, not a signature: the key travels in the clear.
#include "protocol/IntegrityTag.h"

#include "protocol/ScoresClientUtils.h"

namespace kolbrisk::protocol {

namespace {
// Knuth's multiplicative hashing constant, 2^32 divided by the golden ratio.
constexpr uint32_t SCRAMBLE = 2654435761u;
}  // namespace

std::array<uint8_t, 16> IntegrityTagInput(const MaskingKey& random1, int32_t checkScore,
                                          int32_t checkMaxNumber) {
    const auto score = ScoresClientUtils::Int32ToBytesBE(checkScore);
    const auto maxNumber =
        ScoresClientUtils::Int16ToBytesBE(static_cast<int16_t>(checkMaxNumber & 0xFFFF));
    const auto scrambled = ScoresClientUtils::Int32ToBytesBE(
        static_cast<int32_t>(static_cast<uint32_t>(checkScore) * SCRAMBLE));
    return {random1[1],   random1[6],   score[0],     score[1],   score[2],     score[3],
            random1[3],   maxNumber[0], maxNumber[1], random1[8], scrambled[0], scrambled[1],
            scrambled[2], scrambled[3], random1[0],   random1[9]};
}

Tag ComputeIntegrityTag(const MaskingKey& random1, int32_t checkScore, int32_t checkMaxNumber) {
    return ScoresClientUtils::CalculateChecksum(
        IntegrityTagInput(random1, checkScore, checkMaxNumber));
}

}  // namespace kolbrisk::protocol
