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

// Whether `path` is "/" and `file` ("kolbrisk.wasm") with 16 lower-case hex digits before its
// extension: "/kolbrisk.0123456789abcdef.wasm".
bool IsHashedName(std::string_view path, std::string_view file) {
    const size_t dot = file.rfind('.');
    const std::string_view stem = file.substr(0, dot);
    const std::string_view extension = file.substr(dot);
    constexpr size_t HEX = 16;
    if (path.size() != 1 + stem.size() + 1 + HEX + extension.size() || path[0] != '/' ||
        path.substr(1, stem.size()) != stem || path[1 + stem.size()] != '.' ||
        path.substr(path.size() - extension.size()) != extension) {
        return false;
    }
    for (const char c : path.substr(2 + stem.size(), HEX)) {
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) {
            return false;
        }
    }
    return true;
}

// Whether an If-None-Match header lists `etag` (or is "*").
bool Lists(std::string_view ifNoneMatch, const std::string& etag) {
    if (ifNoneMatch.find('*') != std::string_view::npos) {
        return true;
    }
    return ifNoneMatch.find(etag) != std::string_view::npos;
}

}  // namespace

std::optional<std::pair<const WebPageFiles::Route*, std::string>> WebPageFiles::FileOf(
    std::string_view path) const {
    for (const Route& route : ROUTES) {
        if (path == route.path) {
            return std::make_pair(&route, std::string(route.file));
        }
        if (!route.hashed || !IsHashedName(path, route.file)) {
            continue;
        }
        // Found among the folder's names, never made from the request's.
        std::error_code error;
        for (const auto& entry : std::filesystem::directory_iterator(_folder, error)) {
            const std::string name = entry.path().filename().string();
            if (path.substr(1) == name) {
                return std::make_pair(&route, name);
            }
        }
        return std::make_pair(&route, std::string());
    }
    return std::nullopt;
}

std::optional<WebPageFiles::FileAnswer> WebPageFiles::Answer(std::string_view path,
                                                             std::string_view acceptEncoding,
                                                             std::string_view ifNoneMatch) const {
    const auto file = FileOf(path);
    if (!file) {
        return std::nullopt;
    }
    if (file->second.empty()) {
        return FileAnswer{{404, "not found\n"}, {}, {}};
    }
    std::optional<FileAnswer> answer = AnswerFile(*file->first, file->second, acceptEncoding,
                                                  ifNoneMatch);
    if (answer && answer->answer.status != 404) {
        answer->immutable = file->second != file->first->file;
    }
    return answer;
}

std::optional<WebPageFiles::FileAnswer> WebPageFiles::AnswerFile(
    const Route& route, const std::string& name, std::string_view acceptEncoding,
    std::string_view ifNoneMatch) const {
    const std::filesystem::path file = _folder / name;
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
    const std::shared_ptr<const Packed> packed = Pack(route, name, std::move(body));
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

std::string WebPageFiles::PackedByTheBuild(const std::string& name,
                                           const std::string& content) const {
    std::ifstream in(_folder / (name + ".br"), std::ios::binary);
    if (!in) {
        return {};
    }
    std::string stream((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // A stale one (the file rebuilt, its packed copy not yet) must never go out.
    const std::optional<std::string> unpacked = Brotli::Decompress(stream, content.size());
    return unpacked && *unpacked == content ? stream : std::string();
}

std::shared_ptr<const WebPageFiles::Packed> WebPageFiles::Pack(const Route& route,
                                                               const std::string& name,
                                                               std::string content) const {
    std::lock_guard lock(_packedLock);
    std::shared_ptr<const Packed>& packed = _packed[name];
    if (!packed || packed->content != content) {
        auto fresh = std::make_shared<Packed>();
        fresh->hash = HashOf(content);
        if (route.coding == Coding::Ours) {
            fresh->br = PackedByTheBuild(name, content);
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
