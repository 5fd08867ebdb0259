// The save file's JSON: the exact short-key text, a lossless round trip, and refusal of
// anything that does not map onto the fields without loss.
#include "game/GameSaveFileSerializer.h"

#include <gtest/gtest.h>

#include <string>

#include "SampleGameSave.h"

namespace kolbrisk::game {
namespace {

TEST(GameSaveFileSerializerTest, WritesShortKeysInOrderWithoutWhiteSpace) {
    core::GameSave save{-41, 99, 36, 1, 2, 75, {{0, 0, 2}, {3, 7, 1}}, {{2, 8, 6}}};
    EXPECT_EQ(GameSaveFileSerializer::Serialize(save),
              R"({"se":-41,"rs":99,"sc":36,"ba":1,"bp":2,"ts":75,)"
              R"("ti":[{"x":0,"y":0,"n":2},{"x":3,"y":7,"n":1}],"td":[{"i1":2,"i2":8,"s":6}]})");
    EXPECT_EQ(GameSaveFileSerializer::Serialize(core::GameSave{}),
              R"({"se":0,"rs":0,"sc":0,"ba":0,"bp":0,"ts":0,"ti":[],"td":[]})");
}

TEST(GameSaveFileSerializerTest, RoundTripKeepsEveryField) {
    core::GameSave save = test::SampleGameSave();
    std::string text = GameSaveFileSerializer::Serialize(save);
    // The 64-bit state is a plain number, never a string.
    EXPECT_NE(text.find(R"("rs":1099511640121,)"), std::string::npos);

    EXPECT_EQ(GameSaveFileSerializer::Deserialize(text), save);

    save.RandomState = INT64_MAX;
    save.Seed = INT32_MAX;
    EXPECT_EQ(GameSaveFileSerializer::Deserialize(GameSaveFileSerializer::Serialize(save)), save);
}

TEST(GameSaveFileSerializerTest, MatchesKeysByNameAndReadsMissingNumbersAsZero) {
    auto save = GameSaveFileSerializer::Deserialize(
        R"({"extra":[1,{"a":null}],"ti":[{"n":4,"zz":"q"}],"sc":7,"td":[{"s":-3}],"ba":null})");
    ASSERT_TRUE(save.has_value());
    EXPECT_EQ(*save, (core::GameSave{0, 0, 7, 0, 0, 0, {{0, 0, 4}}, {{0, 0, -3}}}));
    EXPECT_EQ(GameSaveFileSerializer::Deserialize("{}"), core::GameSave{});
}

TEST(GameSaveFileSerializerTest, RefusesMalformedOrOutOfRangeText) {
    // Several numbers sit just outside their fields: 256 for "i1" and 32768 for "s" are one too
    // large. 4294967297 is 2^32 + 1, which would turn into a believable 1 if cut to 32 bits.
    const char* cases[] = {
        "",
        "   ",
        "not json",
        "[]",
        "null",
        "12",
        R"("{}")",
        R"({"sc":1,})",
        R"({"sc":"1"})",
        R"({"sc":1.5})",
        R"({"sc":true})",
        R"({"se":2147483648})",
        R"({"se":-2147483649})",
        R"({"rs":9223372036854775808})",
        R"({"rs":1e10})",
        R"({"ti":{}})",
        R"({"ti":[1]})",
        R"({"ti":[{"x":"0"}]})",
        R"({"ti":[{"n":4294967297}]})",
        R"({"td":[{"i1":256}]})",
        R"({"td":[{"i2":-1}]})",
        R"({"td":[{"s":32768}]})",
        R"({"td":[{"s":-32769}]})",
        R"({"td":[[2,8,6]]})",
    };
    for (const char* text : cases) {
        SCOPED_TRACE(text);
        EXPECT_EQ(GameSaveFileSerializer::Deserialize(text), std::nullopt);
    }
}

TEST(GameSaveFileSerializerTest, RefusesEveryTruncationOfASave) {
    std::string text = GameSaveFileSerializer::Serialize(test::SampleGameSave());
    for (size_t length = 0; length < text.size(); ++length) {
        SCOPED_TRACE(length);
        ASSERT_EQ(GameSaveFileSerializer::Deserialize(text.substr(0, length)), std::nullopt);
    }
}

TEST(GameSaveFileSerializerTest, SurvivesDeepNesting) {
    // 1 << 20 is 1048576 open brackets, enough to exhaust the stack of a parser that recurses
    // without a limit. The second text puts them under a known key, where a list is expected.
    std::string deep(1 << 20, '[');
    EXPECT_EQ(GameSaveFileSerializer::Deserialize(deep), std::nullopt);
    EXPECT_EQ(GameSaveFileSerializer::Deserialize(R"({"ti":)" + deep), std::nullopt);
}

}  // namespace
}  // namespace kolbrisk::game
