// The HTML pages the web site serves: the public page of a shared score and the privacy policy.
// Every value put into a page goes through HtmlEscape.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace kolbrisk::services {

struct ScorePageData {
    int32_t score = 0;
    int32_t maxNumber = 0;
    int64_t createdAt = 0;  // seconds since 1970 UTC
    float higherThanPercent24h = 0;
    int64_t scores24h = 0;  // scores of the 24 hours up to this one, itself included
    std::string shareId;    // for the link that plays the same game; empty leaves it out
};

class WebPages {
public:
    // & < > " ' as character references, so text stays text in content and attributes.
    static std::string HtmlEscape(std::string_view text);
    // "2026-12-25 04:30 UTC".
    static std::string FormatDate(int64_t secondsSinceEpoch);

    static std::string ScorePage(const ScorePageData& data);
    static std::string PrivacyPolicyPage();
};

}  // namespace kolbrisk::services
