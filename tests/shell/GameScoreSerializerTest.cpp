// The scores line: file time, decimal numbers and one-decimal percentages, exactly.
#include "shell/GameScoreSerializer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <limits>

namespace kolbrisk::shell {
namespace {

using std::chrono::system_clock;

// Seconds are counted from the clock's own epoch, the start of 1970.
system_clock::time_point UnixSeconds(int64_t seconds) {
    return system_clock::time_point(std::chrono::seconds(seconds));
}

TEST(GameScoreSerializerTest, LineHasSixFieldsJoinedByHash) {
    GameScore gameScore{UnixSeconds(1704067200), 12345, 9, -1, -1, -1};
    // File time is the Unix seconds plus 11644473600, times ten million: 1704067200 becomes
    // 13348540800 seconds, then 133485408000000000 ticks.
    EXPECT_EQ(GameScoreSerializer::Serialize(gameScore),
              "133485408000000000#12345#9#-1.0#-1.0#-1.0");

    // 87.25 is exact in binary and so a true midpoint, written as 87.3. Whole values such as 0 and
    // 100 still get their decimal.
    gameScore.HigherThanPercent24h = 87.25f;
    gameScore.HigherThanPercent7d = 0;
    gameScore.HigherThanPercent28d = 100;
    EXPECT_EQ(GameScoreSerializer::Serialize(gameScore),
              "133485408000000000#12345#9#87.3#0.0#100.0");
}

TEST(GameScoreSerializerTest, FileTimeCountsTicksSince1601) {
    using std::chrono::nanoseconds;
    // A tick is 100 nanoseconds, so 199 of them hold one full tick and the remainder is dropped.
    EXPECT_EQ(GameScoreSerializer::ToFileTime(UnixSeconds(0)), 116444736000000000);
    EXPECT_EQ(GameScoreSerializer::ToFileTime(UnixSeconds(0) + nanoseconds(199)),
              116444736000000001);
    // Earlier than the tick belongs to the tick before, not the one after.
    EXPECT_EQ(GameScoreSerializer::ToFileTime(UnixSeconds(0) - nanoseconds(1)), 116444735999999999);
    EXPECT_EQ(GameScoreSerializer::ToFileTime(UnixSeconds(946684800)), 125911584000000000);
}

TEST(GameScoreSerializerTest, PercentagesHaveOneDigitRoundedAwayFromZeroAtMidpoints) {
    struct Case {
        float value;
        const char* text;
    };
    // Rounding works on the value the float really holds. 0.05f lies slightly above 0.05 and gives
    // 0.1, while 99.95f lies slightly below 99.95 and gives 99.9. Large values are written in
    // full, without an exponent, and NaN gets no decimal.
    const Case cases[] = {
        {-1, "-1.0"},
        {0, "0.0"},
        {0.25f, "0.3"},
        {-0.25f, "-0.3"},
        {0.75f, "0.8"},
        {0.05f, "0.1"},
        {0.04f, "0.0"},
        {12.345f, "12.3"},
        {99.95f, "99.9"},
        {99.96f, "100.0"},
        {100, "100.0"},
        {1234.5f, "1234.5"},
        {1e20f, "100000002004087734272.0"},
        {std::numeric_limits<float>::quiet_NaN(), "NaN"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(GameScoreSerializer::FormatN1(c.value), c.text);
    }
}

}  // namespace
}  // namespace kolbrisk::shell
