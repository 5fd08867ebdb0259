// Big-endian integers and the Fletcher-32 checksum of the score submission.
#include "protocol/ScoresClientUtils.h"

#include <gtest/gtest.h>

#include <set>

namespace kolbrisk::scores {
namespace {

using Bytes = std::vector<uint8_t>;

TEST(ScoresClientUtilsTest, IntegersAreWrittenMostSignificantByteFirst) {
    EXPECT_EQ(protocol::ScoresClientUtils::Int16ToBytesBE(0x7530),
              (std::array<uint8_t, 2>{0x75, 0x30}));
    EXPECT_EQ(protocol::ScoresClientUtils::Int16ToBytesBE(-5),
              (std::array<uint8_t, 2>{0xFF, 0xFB}));
    EXPECT_EQ(protocol::ScoresClientUtils::Int32ToBytesBE(0x01020304),
              (std::array<uint8_t, 4>{0x01, 0x02, 0x03, 0x04}));
    EXPECT_EQ(protocol::ScoresClientUtils::Int32ToBytesBE(-2),
              (std::array<uint8_t, 4>{0xFF, 0xFF, 0xFF, 0xFE}));
    EXPECT_EQ(protocol::ScoresClientUtils::Int32ToBytesBE(INT32_MIN),
              (std::array<uint8_t, 4>{0x80, 0, 0, 0}));
}

TEST(ScoresClientUtilsTest, ChecksumIsFletcher32OverBigEndianWords) {
    struct Case {
        Bytes input;
        std::array<uint8_t, 4> expected;
    };
    const Case cases[] = {
        {{}, {0, 0, 0, 0}},
        {{0x01, 0x02, 0x03, 0x04}, {0x05, 0x08, 0x04, 0x06}},
        // An odd last byte is the high byte of a word: 0x0102 + 0x0300.
        {{0x01, 0x02, 0x03}, {0x05, 0x04, 0x04, 0x02}},
        // Sums are taken modulo 65535, not 65536: a word of 0xFFFF adds nothing.
        {{0xFF, 0xFF, 0xFF, 0xFF}, {0, 0, 0, 0}},
        {{0xFF, 0xFE, 0x00, 0x03}, {0x00, 0x01, 0x00, 0x02}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(protocol::ScoresClientUtils::CalculateChecksum(c.input), c.expected)
            << testing::PrintToString(c.input);
    }
}

TEST(ScoresClientUtilsTest, RandomBytesAreAsManyAsAskedAndVary) {
    EXPECT_TRUE(protocol::ScoresClientUtils::GetRandomBytes(0).empty());
    std::set<std::string> keys;
    for (int i = 0; i < 20; ++i) {
        Bytes key = protocol::ScoresClientUtils::GetRandomBytes(10);
        ASSERT_EQ(key.size(), 10u);
        keys.emplace(key.begin(), key.end());
    }
    EXPECT_GT(keys.size(), 1u);
}

}  // namespace
}  // namespace kolbrisk::scores
