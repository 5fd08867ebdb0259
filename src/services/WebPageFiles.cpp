#include "services/WebPageFiles.h"

#include <fstream>
#include <iterator>

#include "services/Gzip.h"

namespace kolbrisk::services {

std::optional<WebPageFiles::FileAnswer> WebPageFiles::Answer(
    std::string_view path, std::string_view acceptEncoding) const {
    for (const Route& route : ROUTES) {
        if (path != route.path) {
            continue;
        }
        const std::filesystem::path file = _folder / route.file;
        std::error_code error;
        if (!std::filesystem::is_regular_file(file, error)) {
            return FileAnswer{{404, "not found\n"}, false};
        }
        std::ifstream in(file, std::ios::binary);
        if (!in) {
            return FileAnswer{{404, "not found\n"}, false};
        }
        std::string body((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (in.bad()) {
            return FileAnswer{{404, "not found\n"}, false};
        }
        if (route.gzip && Gzip::Accepted(acceptEncoding)) {
            return FileAnswer{{200, Compressed(route.file, body), route.contentType}, true};
        }
        return FileAnswer{{200, std::move(body), route.contentType}, false};
    }
    return std::nullopt;
}

std::string WebPageFiles::Compressed(const char* file, const std::string& content) const {
    std::lock_guard lock(_packedLock);
    Packed& packed = _packed[file];
    if (packed.gzip.empty() || packed.content != content) {
        packed.gzip = Gzip::Compress(content);
        packed.content = content;
    }
    return packed.gzip;
}

}  // namespace kolbrisk::services
