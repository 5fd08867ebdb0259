#include "services/site/WebPages.h"

#include <ctime>

#include "protocol/NumberFormat.h"

namespace kolbrisk::services {

namespace {

constexpr const char* STYLE = R"(
body { margin: 0; min-height: 100vh; display: flex; align-items: center; justify-content: center;
       background: linear-gradient(160deg, #23324f, #12182a); color: #f4f1ea;
       font-family: "DejaVu Sans", Verdana, sans-serif; }
main { background: rgba(255, 255, 255, 0.06); border-radius: 18px; padding: 32px 40px;
       max-width: 520px; box-shadow: 0 12px 40px rgba(0, 0, 0, 0.35); }
h1 { margin: 0 0 8px; font-size: 28px; letter-spacing: 1px; color: #ffc640; }
.score { font-size: 56px; font-weight: bold; margin: 12px 0; }
.facts { display: grid; grid-template-columns: auto auto; gap: 6px 18px; font-size: 18px; }
.facts dt { color: #b9c2d8; } .facts dd { margin: 0; text-align: right; }
p { line-height: 1.5; }
a.play, a.watch { display: inline-block; padding: 10px 22px; border-radius: 12px;
                  font-weight: bold; text-decoration: none; }
a.play { background: #ffc640; color: #12182a; }
a.watch { background: rgba(255, 255, 255, 0.14); color: #f4f1ea; }
)";

std::string Page(std::string_view title, std::string_view content) {
    std::string html =
        "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
        "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n"
        "<title>";
    html += WebPages::HtmlEscape(title);
    html += "</title>\n<style>";
    html += STYLE;
    html += "</style>\n</head>\n<body>\n<main>\n";
    html += content;
    html += "</main>\n</body>\n</html>\n";
    return html;
}

}  // namespace

std::string WebPages::HtmlEscape(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            case '\'':
                out += "&#39;";
                break;
            default:
                out += c;
        }
    }
    return out;
}

std::string WebPages::FormatDate(int64_t secondsSinceEpoch) {
    const auto time = static_cast<std::time_t>(secondsSinceEpoch);
    std::tm utc{};
    gmtime_r(&time, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M UTC", &utc);
    return text;
}

std::string WebPages::ScorePage(const ScorePageData& d) {
    using protocol::NumberFormat;
    const std::string score = NumberFormat::formatNumber(d.score);
    const std::string percent = NumberFormat::formatPercent(d.higherThanPercent24h, true);
    std::string content = "<h1>Kolbrisk</h1>\n<div class=\"score\" id=\"score\">" +
                          HtmlEscape(score) + "</div>\n<dl class=\"facts\">\n";
    const std::pair<const char*, std::string> facts[] = {
        {"Highest number", NumberFormat::formatNumber(d.maxNumber)},
        {"Played", FormatDate(d.createdAt)},
        {"Rank in 24 hours", "higher than " + percent + " % of " +
                                 NumberFormat::formatNumber(static_cast<int>(d.scores24h)) +
                                 (d.scores24h == 1 ? " score" : " scores")},
    };
    for (const auto& [name, value] : facts) {
        content += "<dt>" + HtmlEscape(name) + "</dt><dd>" + HtmlEscape(value) + "</dd>\n";
    }
    content += "</dl>\n";
    if (!d.shareId.empty()) {
        // The browser build on this origin plays the very same board and tiles, or shows the
        // stored game move by move.
        content += "<p><a class=\"play\" id=\"play\" href=\"/?challenge=" + HtmlEscape(d.shareId) +
                   "\">Play this game</a></p>\n";
        content += "<p><a class=\"watch\" id=\"watch\" href=\"/?watch=" + HtmlEscape(d.shareId) +
                   "\">Watch this game</a></p>\n";
    }
    content += "<p>Merge lines of equal numbers and climb as high as you can.</p>\n";
    return Page("Kolbrisk score " + score, content);
}

std::string WebPages::PrivacyPolicyPage() {
    return Page("Kolbrisk privacy policy", R"(<h1>Privacy policy</h1>
<p>Kolbrisk sends a finished game (its seed, its moves, its score and the number of games played)
to the score service, which replays it and keeps it to rank later scores. The statistics service
receives a session key, the day, the number of sessions and the names of in-game events. The
location service is asked only whether advertising consent is required.</p>
<p>In this setup every service runs on your own computer and keeps its data in its data folder;
nothing leaves the machine. No name, address or device identifier is collected.</p>
)");
}

}  // namespace kolbrisk::services
