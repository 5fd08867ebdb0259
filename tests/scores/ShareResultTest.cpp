// The share-link answer, the link it gives and the request body made from the share id.
#include "scores/ShareResult.h"

#include <gtest/gtest.h>

namespace kolbrisk::scores {
namespace {

// Literal statuses and bodies go straight into the parser, so no server or engine is needed.
// FromAnswer has to give nothing, not a result with an empty url, unless the status is exactly 200
// and the body is an object with a non-empty string under url. Link and EncodeShareId are tested
// apart from parsing, the first on a ShareResult built directly from a path.
TEST(ShareResultTest, OnlyA200WithANonEmptyUrlIsALink) {
    struct Case {
        int status;
        const char* body;
        std::optional<std::string> url;
    };
    const Case cases[] = {
        {200, R"({"url": "s/Ab3xYz"})", "s/Ab3xYz"},
        {200, R"({"id": 4, "url": "s/1"})", "s/1"},
        {200, R"({"url": ""})", std::nullopt},
        {200, R"({})", std::nullopt},
        {200, R"({"url": null})", std::nullopt},
        {200, R"({"url": 7})", std::nullopt},
        {200, R"(["s/1"])", std::nullopt},
        {200, "s/Ab3xYz", std::nullopt},
        {200, "", std::nullopt},
        {201, R"({"url": "s/1"})", std::nullopt},
        {404, R"({"url": "s/1"})", std::nullopt},
        {500, R"({"url": "s/1"})", std::nullopt},
        {0, "", std::nullopt},
    };
    for (const Case& c : cases) {
        std::optional<ShareResult> result = ShareResult::FromAnswer(c.status, c.body);
        // Stops the test on a mismatch, so a result below implies that c.url holds a value and can
        // be dereferenced.
        ASSERT_EQ(result.has_value(), c.url.has_value()) << c.status << " " << c.body;
        if (result) {
            EXPECT_EQ(result->url, *c.url);
        }
    }
}

TEST(ShareResultTest, LinkIsTheSiteAddressSlashAndThePath) {
    ShareResult result{"s/Ab3xYz"};
    EXPECT_EQ(result.Link("https://kolbrisk.example"), "https://kolbrisk.example/s/Ab3xYz");
}

TEST(ShareResultTest, ShareIdIsSentAsOneAsciiBytePerCharacter) {
    struct Case {
        const char* id;
        std::vector<uint8_t> expected;
    };
    // The last id is split into two literals because "b" is a hex digit and would be read as part
    // of \xAC. Its seven bytes (1 + 2 + 3 + 1) encode to four.
    const Case cases[] = {
        {"", {}},
        {"Ab3", {'A', 'b', '3'}},
        // two- and three-byte UTF-8 characters become one "?" each
        {"a\xC3\xA9\xE2\x82\xAC"
         "b",
         {'a', '?', '?', 'b'}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(EncodeShareId(c.id), c.expected) << c.id;
    }
}

}  // namespace
}  // namespace kolbrisk::scores
