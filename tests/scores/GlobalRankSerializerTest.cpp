// Reading the score service's answer: a full answer, defaults, extra keys, integers as floats,
// and malformed or hostile bodies that must come back as "not a global rank".
#include "protocol/GlobalRankSerializer.h"

#include <gtest/gtest.h>

namespace kolbrisk::scores {
namespace {

// Shared by the full-copy test and, as it has no daily key, by the test of the daily place. Its
// values make a wrong copy show: the 7-day counts are the two ends of a 32-bit integer, the 7-day
// scores list b before a, and the percent "0,1" would not pass as a number.
const char* FULL_ANSWER = R"({
  "comparison24h": {"higherThan": 87, "lowerThan": 13, "higherThanPercent": 87.46, "lowerThanPercent": 12.54},
  "comparison7d": {"higherThan": 2147483647, "lowerThan": -2147483648, "higherThanPercent": 50, "lowerThanPercent": 0.5},
  "comparison28d": {"higherThan": 0, "lowerThan": 1000, "higherThanPercent": 0.0, "lowerThanPercent": 100},
  "scoreDistribution24h": [{"label": "0 - 999", "percent": "12.5"}, {"label": "1 000 - 1 999", "percent": "87.5"}],
  "scoreDistribution7d": [{"label": "b", "percent": "2"}, {"label": "a", "percent": "1"}],
  "scoreDistribution28d": [],
  "numberDistribution24h": [{"label": "7", "percent": "100"}],
  "numberDistribution7d": [],
  "numberDistribution28d": [{"label": "9", "percent": "0,1"}],
  "shareId": "Ab3xYz"
})";

TEST(GlobalRankSerializerTest, FullAnswerIsCopiedFieldByFieldInArrayOrder) {
    std::optional<protocol::GlobalRank> rank =
        protocol::GlobalRankSerializer::Deserialize(FULL_ANSWER);
    ASSERT_TRUE(rank.has_value());

    EXPECT_EQ(rank->Comparison24h, (protocol::GlobalRankComparison{87, 13, 87.46f, 12.54f}));
    EXPECT_EQ(rank->Comparison7d,
              (protocol::GlobalRankComparison{2147483647, -2147483647 - 1, 50.0f, 0.5f}));
    EXPECT_EQ(rank->Comparison28d, (protocol::GlobalRankComparison{0, 1000, 0.0f, 100.0f}));
    EXPECT_EQ(rank->ScoreDistribution24h,
              (protocol::GlobalRankDistribution{{"0 - 999", "12.5"}, {"1 000 - 1 999", "87.5"}}));
    EXPECT_EQ(rank->ScoreDistribution7d,
              (protocol::GlobalRankDistribution{{"b", "2"}, {"a", "1"}}));
    EXPECT_TRUE(rank->ScoreDistribution28d.empty());
    EXPECT_EQ(rank->NumberDistribution24h, (protocol::GlobalRankDistribution{{"7", "100"}}));
    EXPECT_TRUE(rank->NumberDistribution7d.empty());
    EXPECT_EQ(rank->NumberDistribution28d, (protocol::GlobalRankDistribution{{"9", "0,1"}}));
    EXPECT_EQ(rank->ShareId, "Ab3xYz");
    EXPECT_TRUE(rank->CanShare());
}

TEST(GlobalRankSerializerTest, AbsentOrNullKeysTakeDefaultsAndExtraKeysAreIgnored) {
    const char* answer = R"({
      "comparison24h": {"higherThanPercent": 87, "unknown": [1, 2, {"x": null}]},
      "comparison7d": null,
      "scoreDistribution24h": [{"label": "x"}, {}],
      "version": 3, "extra": {"nested": {"deeper": "text"}}
    })";
    std::optional<protocol::GlobalRank> rank = protocol::GlobalRankSerializer::Deserialize(answer);
    ASSERT_TRUE(rank.has_value());

    protocol::GlobalRank expected;
    expected.Comparison24h.HigherThanPercent = 87.0f;
    expected.ScoreDistribution24h = {{"x", ""}, {"", ""}};
    EXPECT_EQ(*rank, expected);
    EXPECT_FALSE(rank->CanShare());

    std::optional<protocol::GlobalRank> empty = protocol::GlobalRankSerializer::Deserialize("{}");
    ASSERT_TRUE(empty.has_value());
    EXPECT_EQ(*empty, protocol::GlobalRank{});
}

TEST(GlobalRankSerializerTest, NumbersInAnyJsonFormAreRead) {
    const char* answer = R"({
      "comparison24h": {"higherThan": 12.0, "lowerThan": "3", "higherThanPercent": "87.5",
                        "lowerThanPercent": 12},
      "comparison7d": {"higherThan": 1e3, "lowerThan": -2.0E1},
      "scoreDistribution24h": [{"label": 1000, "percent": 87.5}, {"label": "x", "percent": 0.1}],
      "shareId": 12345
    })";
    std::optional<protocol::GlobalRank> rank = protocol::GlobalRankSerializer::Deserialize(answer);
    ASSERT_TRUE(rank.has_value());
    EXPECT_EQ(rank->Comparison24h, (protocol::GlobalRankComparison{12, 3, 87.5f, 12.0f}));
    EXPECT_EQ(rank->Comparison7d, (protocol::GlobalRankComparison{1000, -20, 0, 0}));
    EXPECT_EQ(rank->ScoreDistribution24h,
              (protocol::GlobalRankDistribution{{"1000", "87.5"}, {"x", "0.1"}}));
    EXPECT_EQ(rank->ShareId, "12345");
}

// A value that cannot be read takes its default and the rest of the answer still counts, so
// the client never resubmits a game over one odd field.
TEST(GlobalRankSerializerTest, UnreadableValuesTakeTheirDefaults) {
    struct Case {
        const char* answer;
        protocol::GlobalRankComparison comparison;  // of 24 hours
        protocol::GlobalRankDistribution scores;    // of 24 hours
    };
    const Case cases[] = {
        {R"({"comparison24h": 5})", {}, {}},
        {R"({"comparison24h": [1, 2]})", {}, {}},
        {R"({"comparison24h": {"higherThan": 1.5, "lowerThan": 4}})", {0, 4, 0, 0}, {}},
        {R"({"comparison24h": {"higherThan": true, "lowerThan": "4x"}})", {}, {}},
        {R"({"comparison24h": {"higherThan": "0x10", "higherThanPercent": "8 %"}})", {}, {}},
        {R"({"comparison24h": {"higherThan": 2147483648, "lowerThan": 7}})", {0, 7, 0, 0}, {}},
        {R"({"comparison24h": {"lowerThan": -2147483649}})", {}, {}},
        {R"({"comparison24h": {"higherThan": 18446744073709551616}})", {}, {}},
        {R"({"comparison24h": {"higherThan": 1e12, "higherThanPercent": 1e39}})", {}, {}},
        {R"({"comparison24h": {"higherThanPercent": "-1e300", "lowerThanPercent": [50]}})", {}, {}},
        {R"({"scoreDistribution24h": {}})", {}, {}},
        {R"({"scoreDistribution24h": "0-100"})", {}, {}},
        {R"({"scoreDistribution24h": [1, {"label": "a", "percent": "2"}]})",
         {},
         {{"", ""}, {"a", "2"}}},
        {R"({"scoreDistribution24h": [{"label": ["a"], "percent": {"v": 1}}]})", {}, {{"", ""}}},
        {R"({"comparison24h": {"higherThan": 9}, "shareId": ["a"]})", {9, 0, 0, 0}, {}},
    };
    for (const Case& c : cases) {
        std::optional<protocol::GlobalRank> rank =
            protocol::GlobalRankSerializer::Deserialize(c.answer);
        ASSERT_TRUE(rank.has_value()) << c.answer;
        EXPECT_EQ(rank->Comparison24h, c.comparison) << c.answer;
        EXPECT_EQ(rank->ScoreDistribution24h, c.scores) << c.answer;
        EXPECT_EQ(rank->ShareId, "") << c.answer;
    }
}

TEST(GlobalRankSerializerTest, MalformedOrHostileAnswersAreNotAGlobalRank) {
    const std::string cases[] = {
        "",
        "   ",
        "null",
        "[]",
        "42",
        R"("comparison24h")",
        "{",
        R"({"shareId": "a"} trailing)",
        R"({"shareId": "a", })",
        "<html>502 Bad Gateway</html>",
        R"({"comparison24h": {"higherThanPercent": NaN}})",
        // beyond double: the parser refuses the document itself
        R"({"comparison24h": {"higherThan": 1e400}})",
        // text that is not UTF-8
        "{\"shareId\": \"\xff\xfe\"}",
        // nesting meant to exhaust the stack, in an ignored key and at the top
        R"({"extra": )" + std::string(100000, '[') + std::string(100000, ']') + "}",
        std::string(100000, '{'),
        std::string(50000, '[') + std::string(50000, ']'),
    };
    for (const std::string& text : cases) {
        EXPECT_FALSE(protocol::GlobalRankSerializer::Deserialize(text).has_value())
            << text.substr(0, 80);
    }
}

}  // namespace
}  // namespace kolbrisk::scores

namespace kolbrisk::scores {
namespace {

// A daily game's answer carries its day's place; an ordinary game's has none, and a place the
// panel could not show is dropped while a wrongly typed one refuses the answer like any field.
TEST(GlobalRankSerializerTest, DailyPlaceIsReadWhenTheAnswerHasOne) {
    const auto daily = [](const std::string& field) {
        return protocol::GlobalRankSerializer::Deserialize(R"({"shareId": "Ab3", "daily": )" +
                                                           field + "}");
    };
    const std::optional<protocol::GlobalRank> placed =
        daily(R"({"day": "20261225", "position": 12, "count": 340})");
    ASSERT_TRUE(placed && placed->Daily);
    EXPECT_EQ(*placed->Daily, (protocol::DailyPosition{"20261225", 12, 340}));
    EXPECT_EQ(placed->Daily->Caption(), "12th of 340");

    EXPECT_FALSE(protocol::GlobalRankSerializer::Deserialize(FULL_ANSWER)->Daily);
    EXPECT_FALSE(daily("null")->Daily);
    EXPECT_FALSE(daily(R"({"day": "20261225", "position": 0, "count": 3})")->Daily);
    EXPECT_FALSE(daily(R"({"day": "20261225", "position": 4, "count": 3})")->Daily);
    // Read leniently, as the rest of the answer: a place that cannot be read is left out and the
    // rank still stands, so the client does not send the game again.
    const std::optional<protocol::GlobalRank> unreadable =
        daily(R"({"day": "20261225", "position": "1st", "count": 3})");
    ASSERT_TRUE(unreadable);
    EXPECT_FALSE(unreadable->Daily);
    EXPECT_EQ(unreadable->ShareId, "Ab3");
    EXPECT_FALSE(daily(R"({"day": "20261225", "position": 1, "count": 4294967296})")->Daily);
    EXPECT_FALSE(daily("[1, 2]")->Daily);
    EXPECT_EQ(daily(R"({"day": "20261225", "position": 2.0, "count": "9"})")->Daily,
              (protocol::DailyPosition{"20261225", 2, 9}));
}

TEST(DailyPositionTest, OrdinalsTakeTheirEnglishSuffix) {
    const std::pair<int32_t, const char*> cases[] = {
        {1, "1st"},     {2, "2nd"},     {3, "3rd"},     {4, "4th"},   {10, "10th"},
        {11, "11th"},   {12, "12th"},   {13, "13th"},   {21, "21st"}, {22, "22nd"},
        {23, "23rd"},   {101, "101st"}, {111, "111th"}, {112, "112th"}, {1003, "1003rd"},
    };
    for (const auto& [n, text] : cases) {
        EXPECT_EQ(protocol::DailyPosition::Ordinal(n), text) << n;
    }
    EXPECT_EQ((protocol::DailyPosition{"20261225", 1, 1}).Caption(), "1st of 1");
}

}  // namespace
}  // namespace kolbrisk::scores
