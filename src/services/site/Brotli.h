// Brotli encoding of the page's files: the smallest coding the browsers take, and on a phone's
// network every kilobyte of the wasm is time before the first frame.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace kolbrisk::services {

class Brotli {
public:
    // Quality 9 with a 4 MB window, for a file the build did not pack itself: measured on the
    // wasm, 0.3 s against quality 11's 4 to 5 s, for an answer 11 % larger.
    static constexpr int QUALITY = 9;

    // The brotli stream of `data`; empty when the encoder fails (the caller then sends gzip).
    static std::string Compress(std::string_view data, int quality = QUALITY);
    // The bytes a brotli stream unpacks to, when they are exactly `size` bytes; none otherwise.
    static std::optional<std::string> Decompress(std::string_view stream, size_t size);
    static bool Accepted(std::string_view acceptEncoding);
};

}  // namespace kolbrisk::services
