// gzip encoding of an answer body, for the page's large binary files that the HTTP library
// leaves uncompressed (it compresses text types only).
#pragma once

#include <string>
#include <string_view>

namespace kolbrisk::services {

class Gzip {
public:
    // The gzip stream of `data` at zlib's default level.
    static std::string Compress(std::string_view data);
    // Whether an Accept-Encoding header value allows gzip (and does not refuse it with q=0).
    static bool Accepted(std::string_view acceptEncoding);
};

}  // namespace kolbrisk::services
