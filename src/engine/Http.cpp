// What every platform's HTTP layer shares: the address policy, failure names and form encoding.
#include "engine/Http.h"

#include "engine/Url.h"

namespace kolbrisk::engine {

const char* ToString(HttpFailure failure) {
    switch (failure) {
        case HttpFailure::None:
            return "none";
        case HttpFailure::TimedOut:
            return "timed out";
        case HttpFailure::Unreachable:
            return "unreachable";
        case HttpFailure::TooLarge:
            return "too large";
        case HttpFailure::Blocked:
            return "blocked";
        case HttpFailure::Network:
            return "network";
        case HttpFailure::Aborted:
            return "aborted";
    }
    return "unknown";
}

// Decides by scheme first and looks at the host only for plain http. The result points to a string
// literal or is null, so it stays valid after `url` is gone; the curl layer passes it on as the
// one protocol allowed.
const char* Http::AllowedScheme(std::string_view url) {
    const std::optional<UrlParts> parts = UrlParts::Parse(url);
    if (!parts) {
        return nullptr;
    }
    if (parts->scheme == "https") {
        return "https";
    }
    if (parts->scheme == "http" && IsLoopbackHost(parts->host)) {
        return "http";
    }
    return nullptr;
}

bool Http::IsAllowedUrl(std::string_view url) {
    return AllowedScheme(url) != nullptr;
}

// Get and Put differ only in the flag and the body; the platform's Start does the rest, including
// the address check.
HttpRequestHandle Http::Get(std::string_view url, double timeoutSeconds) {
    return Start(url, false, {}, timeoutSeconds);
}

HttpRequestHandle Http::Put(std::string_view url, std::span<const uint8_t> body,
                            double timeoutSeconds) {
    return Start(url, true, body, timeoutSeconds);
}

std::string Http::PercentEncode(std::string_view text) {
    static constexpr char HEX[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        // The shift and mask below need an unsigned value: where char is signed, a byte such as
        // 0xC3 would be negative and index before the table. As 0xC3 it gives digits 12 and 3, so
        // "%C3".
        auto byte = static_cast<unsigned char>(c);
        // Written as plain ranges so that the locale has no say. A space is not among them and
        // becomes "%20", not "+".
        bool unreserved = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
                          (c >= '0' && c <= '9') || c == '-' || c == '.' || c == '_' || c == '~';
        if (unreserved) {
            out += c;
        } else {
            out += '%';
            out += HEX[byte >> 4];
            out += HEX[byte & 0xF];
        }
    }
    return out;
}

std::string Http::EncodeForm(const FormFields& fields) {
    std::string out;
    for (const auto& [key, value] : fields) {
        // Testing `out` is enough to find the first pair, since every pair adds at least its "=":
        // an empty key and value followed by a=b gives "=&a=b".
        if (!out.empty()) {
            out += '&';
        }
        out += PercentEncode(key);
        out += '=';
        out += PercentEncode(value);
    }
    return out;
}

}  // namespace kolbrisk::engine
