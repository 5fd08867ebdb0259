// The web site's pages: text always stays text, and the score page says what it shows.
#include "services/site/WebPages.h"

#include <gtest/gtest.h>

namespace kolbrisk::services {
namespace {

// Compares the escaping function and the score page with exact expected text, with no server or
// browser involved. The page is built from one set of values and then searched for fragments, so
// its layout may change as long as those fragments stay. The two score page tests differ only in
// the share id, which decides whether the links appear.
TEST(WebPagesTest, MarkupCharactersBecomeCharacterReferences) {
    // Escaping is not idempotent: an ampersand that already begins a character reference is
    // escaped again, so a text must go through it exactly once.
    const std::pair<const char*, const char*> cases[] = {
        {"plain 12 345", "plain 12 345"},
        {"<script>alert(1)</script>", "&lt;script&gt;alert(1)&lt;/script&gt;"},
        {"a & b", "a &amp; b"},
        {"\"quoted\" and 'single'", "&quot;quoted&quot; and &#39;single&#39;"},
        {"&amp;", "&amp;amp;"},
        {"", ""},
    };
    for (const auto& [text, escaped] : cases) {
        EXPECT_EQ(WebPages::HtmlEscape(text), escaped) << text;
    }
}

TEST(WebPagesTest, ScorePageShowsScoreNumberDateAndRank) {
    // The share is rounded to one decimal, 87.46 to 87.5, and the score is grouped in thousands.
    const std::string page = WebPages::ScorePage({12345, 9, 1766636400, 87.46f, 12, ""});
    EXPECT_NE(page.find(">12 345<"), std::string::npos);
    EXPECT_NE(page.find("<dd>9</dd>"), std::string::npos);
    EXPECT_NE(page.find("2025-12-25 04:20 UTC"), std::string::npos);
    EXPECT_NE(page.find("higher than 87.5 % of 12 scores"), std::string::npos);
    // Searching backwards from position 0 can match only at the very start, so this is a prefix
    // check.
    EXPECT_EQ(page.rfind("<!DOCTYPE html>", 0), 0u);
    EXPECT_EQ(page.find("Play this game"), std::string::npos) << "no share id, no link";
    EXPECT_EQ(page.find("Watch this game"), std::string::npos) << "no share id, no link";
}

TEST(WebPagesTest, ScorePageOffersToPlayAndToWatchTheSameGame) {
    const std::string page = WebPages::ScorePage({12345, 9, 1766636400, 87.46f, 12, "Ab3xYz"});
    EXPECT_NE(page.find(R"(<a class="play" id="play" href="/?challenge=Ab3xYz">Play this game</a>)"),
              std::string::npos)
        << page;
    EXPECT_NE(page.find(R"(<a class="watch" id="watch" href="/?watch=Ab3xYz">Watch this game</a>)"),
              std::string::npos)
        << page;
}

}  // namespace
}  // namespace kolbrisk::services
