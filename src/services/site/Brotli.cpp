#include "services/site/Brotli.h"

#include <brotli/decode.h>
#include <brotli/encode.h>

#include "services/site/AcceptEncoding.h"

namespace kolbrisk::services {

namespace {

constexpr int WINDOW_BITS = 22;  // 4 MB, more than the largest file

}  // namespace

std::string Brotli::Compress(std::string_view data, int quality) {
    size_t size = BrotliEncoderMaxCompressedSize(data.size());
    if (size == 0) {
        return {};
    }
    std::string out(size, '\0');
    if (!BrotliEncoderCompress(quality, WINDOW_BITS, BROTLI_MODE_GENERIC, data.size(),
                               reinterpret_cast<const uint8_t*>(data.data()), &size,
                               reinterpret_cast<uint8_t*>(out.data()))) {
        return {};
    }
    out.resize(size);
    return out;
}

std::optional<std::string> Brotli::Decompress(std::string_view stream, size_t size) {
    // One byte of room beyond `size`, so a longer stream shows as not fitting.
    std::string out(size + 1, '\0');
    size_t written = out.size();
    if (BrotliDecoderDecompress(stream.size(), reinterpret_cast<const uint8_t*>(stream.data()),
                                &written, reinterpret_cast<uint8_t*>(out.data())) !=
            BROTLI_DECODER_RESULT_SUCCESS ||
        written != size) {
        return std::nullopt;
    }
    out.resize(size);
    return out;
}

bool Brotli::Accepted(std::string_view acceptEncoding) {
    return AcceptEncoding::Allows(acceptEncoding, "br");
}

}  // namespace kolbrisk::services
