#include "services/WebPageFiles.h"

#include <fstream>
#include <iterator>

namespace kolbrisk::services {

std::optional<ServiceAnswer> WebPageFiles::Answer(std::string_view path) const {
    for (const Route& route : ROUTES) {
        if (path != route.path) {
            continue;
        }
        const std::filesystem::path file = _folder / route.file;
        std::error_code error;
        if (!std::filesystem::is_regular_file(file, error)) {
            return ServiceAnswer{404, "not found\n"};
        }
        std::ifstream in(file, std::ios::binary);
        if (!in) {
            return ServiceAnswer{404, "not found\n"};
        }
        std::string body((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (in.bad()) {
            return ServiceAnswer{404, "not found\n"};
        }
        return ServiceAnswer{200, std::move(body), route.contentType};
    }
    return std::nullopt;
}

}  // namespace kolbrisk::services
