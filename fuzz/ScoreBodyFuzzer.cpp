// The score service's body reader and replay: a body from anyone is refused or accepted, never a
// crash or a hang. When the first byte is odd the rest gets a correct checksum over its last four
// bytes, so that changes reach the unmasking, the replay and the tag check instead of stopping
// at the checksum.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "protocol/ScoreSubmission.h"
#include "protocol/ScoresClientUtils.h"
#include "services/check/SubmissionVerifier.h"

namespace {
// Enough moves to reach merges, advances and game over, few enough to keep the fuzzer fast.
constexpr size_t MAX_MOVES = 200;
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using kolbrisk::protocol::ScoreSubmission;
    if (size == 0) {
        return 0;
    }
    std::vector<uint8_t> body(data + 1, data + size);
    if (body.size() > ScoreSubmission::HEADER_SIZE + ScoreSubmission::TURN_SIZE * MAX_MOVES +
                          ScoreSubmission::CHECKSUM_SIZE) {
        return 0;
    }
    if ((data[0] & 1) != 0 && body.size() >= ScoreSubmission::CHECKSUM_SIZE) {
        const size_t signedSize = body.size() - ScoreSubmission::CHECKSUM_SIZE;
        const auto checksum = kolbrisk::protocol::ScoresClientUtils::CalculateChecksum(
            std::span<const uint8_t>(body.data(), signedSize));
        std::copy(checksum.begin(), checksum.end(), body.begin() + static_cast<long>(signedSize));
    }
    (void)kolbrisk::services::SubmissionVerifier::Verify(body);
    return 0;
}
