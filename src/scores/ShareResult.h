// The game web site's answer to a share-link request, and the plain steps around it: the
// request body from the share id, reading the answer, and the public link it gives.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kolbrisk::scores {

struct ShareResult {
    std::string url;  // the path of the score's public page on the web site

    // The answer of a status-200 JSON object with a non-empty text "url"; none for any other
    // status, a body that is not such an object, or a "url" that is missing, not text or empty.
    static std::optional<ShareResult> FromAnswer(int status, std::string_view body);

    // The public link: the web site's base address, "/", and the path.
    std::string Link(std::string_view siteBaseUrl) const;
};

// The request body: the share id's characters as ASCII bytes. A character outside ASCII becomes
// "?" (the id the service issues is plain ASCII; this only keeps the body well-formed).
std::vector<uint8_t> EncodeShareId(std::string_view shareId);

}  // namespace kolbrisk::scores
