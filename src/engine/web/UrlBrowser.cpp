// URL parts as the browser reads them: its fetch connects through the same parser.
#include <emscripten/emscripten.h>

#include <array>
#include <string>

#include "engine/Url.h"

namespace {

// Writes "scheme\nhost\ncredentials query fragment" (the last three as 0 or 1) into `out`, or
// returns 0 when `text` is not an absolute URL.
// clang-format off
EM_JS(int, kolbrisk_parse_url, (const char* text, char* out, int size), {
    var url;
    try {
        url = new URL(UTF8ToString(text));
    } catch (e) {
        return 0;
    }
    var flags = (url.username !== "" || url.password !== "" ? "1" : "0") +
                (url.search !== "" ? "1" : "0") + (url.hash !== "" ? "1" : "0");
    var parts = url.protocol.replace(/:$/, "") + "\n" + url.hostname + "\n" + flags;
    stringToUTF8(parts, out, size);
    return 1;
});
// clang-format on

}  // namespace

namespace kolbrisk::engine {

std::optional<UrlParts> UrlParts::Parse(std::string_view text) {
    std::array<char, 1024> out{};
    if (kolbrisk_parse_url(std::string(text).c_str(), out.data(), static_cast<int>(out.size())) ==
        0) {
        return std::nullopt;
    }
    const std::string parts(out.data());
    const size_t first = parts.find('\n');
    const size_t second = parts.find('\n', first + 1);
    if (first == std::string::npos || second == std::string::npos || parts.size() != second + 4) {
        return std::nullopt;  // a host too long for the buffer
    }
    UrlParts url;
    url.scheme = parts.substr(0, first);
    url.host = parts.substr(first + 1, second - first - 1);
    url.hasCredentials = parts[second + 1] == '1';
    url.hasQuery = parts[second + 2] == '1';
    url.hasFragment = parts[second + 3] == '1';
    return url;
}

}  // namespace kolbrisk::engine
