// The parts of an absolute URL that decide whether the game may talk to it, read by the same
// parser as the one that makes the connection: libcurl's on the desktop, the browser's own in the
// web build, so that a check can never pass an address the transfer would read differently.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace kolbrisk::engine {

struct UrlParts {
    std::string scheme;  // lower case, without ":"
    std::string host;    // as the parser normalised it; IPv6 addresses in brackets
    bool hasCredentials = false;
    bool hasQuery = false;
    bool hasFragment = false;

    // None when `text` is not an absolute URL.
    static std::optional<UrlParts> Parse(std::string_view text);
};

// localhost, [::1], or four decimal octets starting 127.
bool IsLoopbackHost(std::string_view host);

}  // namespace kolbrisk::engine
