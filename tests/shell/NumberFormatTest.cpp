// Number texts: digit groups and signs of scores, rounding of percentages.
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "protocol/NumberFormat.h"

using kolbrisk::protocol::NumberFormat;

namespace {

TEST(NumberFormatTest, NumbersGroupDigitsInThrees) {
    const struct {
        int value;
        const char* text;
    } cases[] = {
        {0, "0"},
        {7, "7"},
        {999, "999"},
        {1000, "1 000"},
        {100000, "100 000"},
        {1234567, "1 234 567"},
        {-999, "-999"},
        {-1234, "-1 234"},
        {INT_MAX, "2 147 483 647"},
        {INT_MIN, "-2 147 483 648"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(NumberFormat::formatNumber(c.value), c.text) << c.value;
    }
}

TEST(NumberFormatTest, PercentsKeepOneDecimalOrDropATrailingZero) {
    const struct {
        float value;
        bool removeZeroAfterDot;
        const char* text;
    } cases[] = {
        {12.34f, false, "12.3"},
        {12.34f, true, "12.3"},
        {99.96f, false, "100.0"},
        {99.96f, true, "100"},
        {12.0f, false, "12.0"},
        {12.0f, true, "12"},
        {12.04f, true, "12"},
        {0, false, "0.0"},
        {0, true, "0"},
        {100, true, "100"},
        // Ties round away from zero, on the float's seven significant digits: 12.25 is exact
        // and 0.45f lies just below 0.45 in binary.
        {12.25f, false, "12.3"},
        {0.45f, false, "0.5"},
        {0.04f, false, "0.0"},
        {-12.34f, false, "-12.3"},
        {-12.0f, true, "-12"},
        {-0.04f, false, "0.0"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(NumberFormat::formatPercent(c.value, c.removeZeroAfterDot), c.text)
            << c.value << (c.removeZeroAfterDot ? " without zero" : "");
    }
}

}  // namespace
