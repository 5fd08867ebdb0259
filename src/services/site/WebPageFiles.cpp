#include "services/site/WebPageFiles.h"

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>

#include "services/site/Brotli.h"
#include "services/site/Gzip.h"

namespace kolbrisk::services {

namespace {

// FNV-1a, 64 bits: a tag only has to change when the bytes do, it is no defence against anyone.
std::string HashOf(const std::string& content) {
    uint64_t hash = 14695981039346656037ull;
    for (const char c : content) {
        hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211ull;
    }
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
    return text;
}

// Whether an If-None-Match header lists `etag` (or is "*").
bool Lists(std::string_view ifNoneMatch, const std::string& etag) {
    if (ifNoneMatch.find('*') != std::string_view::npos) {
        return true;
    }
    return ifNoneMatch.find(etag) != std::string_view::npos;
}

}  // namespace

std::optional<WebPageFiles::FileAnswer> WebPageFiles::Answer(std::string_view path,
                                                             std::string_view acceptEncoding,
                                                             std::string_view ifNoneMatch) const {
    for (const Route& route : ROUTES) {
        if (path != route.path) {
            continue;
        }
        const std::filesystem::path file = _folder / route.file;
        std::error_code error;
        if (!std::filesystem::is_regular_file(file, error)) {
            return FileAnswer{{404, "not found\n"}, {}, {}};
        }
        std::ifstream in(file, std::ios::binary);
        if (!in) {
            return FileAnswer{{404, "not found\n"}, {}, {}};
        }
        std::string body((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (in.bad()) {
            return FileAnswer{{404, "not found\n"}, {}, {}};
        }
        const std::shared_ptr<const Packed> packed = Pack(route, std::move(body));
        FileAnswer answer{{200, {}, route.contentType}, {}, {}};
        const std::string* sent = &packed->content;
        if (!packed->br.empty() && Brotli::Accepted(acceptEncoding)) {
            answer.encoding = "br";
            sent = &packed->br;
        } else if (!packed->gzip.empty() && Gzip::Accepted(acceptEncoding)) {
            answer.encoding = "gzip";
            sent = &packed->gzip;
        }
        // Each coding is its own representation, so each gets its own tag; where the library
        // picks the coding the tag is weak: the same content, whichever coding it went in.
        answer.etag = (route.coding == Coding::Library ? "W/\"" : "\"") + packed->hash +
                      (answer.encoding.empty() ? "" : "-") + answer.encoding + "\"";
        if (Lists(ifNoneMatch, answer.etag)) {
            answer.answer.status = 304;
        } else {
            answer.answer.body = *sent;
        }
        return answer;
    }
    return std::nullopt;
}

std::string WebPageFiles::PackedByTheBuild(const Route& route, const std::string& content) const {
    std::ifstream in(_folder / (std::string(route.file) + ".br"), std::ios::binary);
    if (!in) {
        return {};
    }
    std::string stream((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // A stale one (the file rebuilt, its packed copy not yet) must never go out.
    const std::optional<std::string> unpacked = Brotli::Decompress(stream, content.size());
    return unpacked && *unpacked == content ? stream : std::string();
}

std::shared_ptr<const WebPageFiles::Packed> WebPageFiles::Pack(const Route& route,
                                                               std::string content) const {
    std::lock_guard lock(_packedLock);
    std::shared_ptr<const Packed>& packed = _packed[route.file];
    if (!packed || packed->content != content) {
        auto fresh = std::make_shared<Packed>();
        fresh->hash = HashOf(content);
        if (route.coding == Coding::Ours) {
            fresh->br = PackedByTheBuild(route, content);
            if (fresh->br.empty()) {
                fresh->br = Brotli::Compress(content);
            }
            fresh->gzip = Gzip::Compress(content);
        }
        fresh->content = std::move(content);
        packed = std::move(fresh);
    }
    return packed;
}

}  // namespace kolbrisk::services
