// The integrity tag: its input sequence byte for byte on a small example, and a tag that moves
// with the check score, the check maximum and the key bytes it takes.
#include "protocol/IntegrityTag.h"

#include <gtest/gtest.h>

namespace kolbrisk::scores {
namespace {

const protocol::MaskingKey KEY = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9};

TEST(IntegrityTagTest, SmallExampleByteForByte) {
    // 5 * 2654435761 mod 2^32 = 0x17156075.
    const std::array<uint8_t, 16> input = {0x01, 0x06, 0x00, 0x00, 0x00, 0x05, 0x03, 0x00,
                                           0x07, 0x08, 0x17, 0x15, 0x60, 0x75, 0x00, 0x09};
    EXPECT_EQ(protocol::IntegrityTagInput(KEY, 5, 7), input);
    // Words 0106 0000 0005 0300 0708 1715 6075 0009: sum1 = 0x82A6, sum2 = 0x39A1.
    EXPECT_EQ(protocol::ComputeIntegrityTag(KEY, 5, 7), (protocol::Tag{0x39, 0xA1, 0x82, 0xA6}));
}

TEST(IntegrityTagTest, LargeAndNegativeValuesKeepTheirBits) {
    const std::array<uint8_t, 16> input = protocol::IntegrityTagInput(KEY, -2, 0x12345);
    EXPECT_EQ(input[2], 0xFF);
    EXPECT_EQ(input[5], 0xFE);
    EXPECT_EQ(input[7], 0x23);  // the low 16 bits of the highest number
    EXPECT_EQ(input[8], 0x45);
}

TEST(IntegrityTagTest, TagChangesWithScoreMaximumAndKey) {
    const protocol::Tag base = protocol::ComputeIntegrityTag(KEY, 1234, 9);
    EXPECT_NE(protocol::ComputeIntegrityTag(KEY, 1235, 9), base);
    EXPECT_NE(protocol::ComputeIntegrityTag(KEY, 1234, 10), base);
    for (size_t used : {0, 1, 3, 6, 8, 9}) {
        SCOPED_TRACE(used);
        protocol::MaskingKey other = KEY;
        other[used] ^= 0x5A;
        EXPECT_NE(protocol::ComputeIntegrityTag(other, 1234, 9), base);
    }
    // A score change offset by a change of the highest number still shows.
    EXPECT_NE(protocol::ComputeIntegrityTag(KEY, 1234 + 1, 9 - 1), base);
}

}  // namespace
}  // namespace kolbrisk::scores
