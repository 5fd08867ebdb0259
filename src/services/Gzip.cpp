#include "services/Gzip.h"

#include <zlib.h>

#include <stdexcept>

namespace kolbrisk::services {

std::string Gzip::Compress(std::string_view data) {
    z_stream stream{};
    // 15 window bits plus 16: a gzip header and trailer around the deflate stream.
    if (deflateInit2(&stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY) !=
        Z_OK) {
        throw std::runtime_error("zlib cannot start");
    }
    // deflateBound gives the largest size the result can have, so one deflate call with Z_FINISH
    // can complete; the string is cut to the real length afterwards.
    std::string out(deflateBound(&stream, data.size()), '\0');
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
    stream.avail_in = static_cast<uInt>(data.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = static_cast<uInt>(out.size());
    const int result = deflate(&stream, Z_FINISH);
    out.resize(stream.total_out);
    deflateEnd(&stream);
    // Checked after deflateEnd, so that throwing does not leak zlib's state.
    if (result != Z_STREAM_END) {
        throw std::runtime_error("zlib cannot compress");
    }
    return out;
}

bool Gzip::Accepted(std::string_view acceptEncoding) {
    size_t start = 0;
    while (start <= acceptEncoding.size()) {
        size_t end = acceptEncoding.find(',', start);
        if (end == std::string_view::npos) {
            end = acceptEncoding.size();
        }
        std::string_view item = acceptEncoding.substr(start, end - start);
        const auto trim = [](std::string_view s) {
            while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) {
                s.remove_prefix(1);
            }
            while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) {
                s.remove_suffix(1);
            }
            return s;
        };
        const size_t semicolon = item.find(';');
        const std::string_view coding = trim(item.substr(0, semicolon));
        if (coding == "gzip" || coding == "*") {
            if (semicolon == std::string_view::npos) {
                return true;
            }
            std::string_view params = trim(item.substr(semicolon + 1));
            // "q=0", "q=0.0", "q=0.000": refused; any other weight allows it.
            if (params.substr(0, 2) == "q=" &&
                params.substr(2).find_first_not_of("0.") == std::string_view::npos) {
                return false;
            }
            return true;
        }
        start = end + 1;
    }
    return false;
}

}  // namespace kolbrisk::services
