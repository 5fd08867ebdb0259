// Byte helpers of the score submission: the process-wide random bytes for masking keys and
// integrity tags, big-endian integers, and the Fletcher-32 checksum the service verifies.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

namespace kolbrisk::protocol {

class ScoresClientUtils {
public:
    // `count` bytes from one general-purpose generator for the whole process, seeded from the
    // clock on first use. Not cryptographic: the bytes mask, they do not protect.
    static std::vector<uint8_t> GetRandomBytes(size_t count);

    // Most significant byte first, whatever the machine's byte order.
    static std::array<uint8_t, 2> Int16ToBytesBE(int16_t value);
    static std::array<uint8_t, 4> Int32ToBytesBE(int32_t value);

    // Fletcher-32 over 16-bit big-endian words (an odd last byte is the high byte of a word),
    // both sums modulo 65535; the result sum2 * 65536 + sum1 as four bytes, most significant first.
    static std::array<uint8_t, 4> CalculateChecksum(std::span<const uint8_t> bytes);
};

}  // namespace kolbrisk::protocol
