// The browser build's page, served from a folder: a fixed list of files, read at request time so
// a rebuild shows on reload, each in the smallest coding the browser takes and tagged so that a
// browser holding the same bytes is told so in a few hundred. No part of a request ever becomes
// a path.
#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "services/http/ServiceAnswer.h"

namespace kolbrisk::services {

class WebPageFiles {
public:
    enum class Coding {
        Ours,  // sent br (the build's FILE.br, else packed here) or gzip when the browser takes it
        Library,  // a text type, which the HTTP library compresses itself (br, else gzip)
        None,     // compressed already
    };
    // The request paths served, and the file each one reads.
    struct Route {
        const char* path;
        const char* file;
        const char* contentType;
        Coding coding;
    };
    static constexpr Route ROUTES[] = {
        {"/", "index.html", "text/html; charset=utf-8", Coding::Library},
        {"/kolbrisk.js", "kolbrisk.js", "text/javascript", Coding::Library},
        {"/kolbrisk.wasm", "kolbrisk.wasm", "application/wasm", Coding::Ours},
        {"/kolbrisk.data", "kolbrisk.data", "application/octet-stream", Coding::Ours},
        {"/sw.js", "sw.js", "text/javascript", Coding::Library},
        {"/manifest.webmanifest", "manifest.webmanifest", "application/manifest+json",
         Coding::Ours},
        {"/icon-192.png", "icon-192.png", "image/png", Coding::None},
        {"/icon-512.png", "icon-512.png", "image/png", Coding::None},
    };

    explicit WebPageFiles(std::filesystem::path folder) : _folder(std::move(folder)) {}

    struct FileAnswer {
        ServiceAnswer answer;
        // The body's Content-Encoding: "br", "gzip" or empty (also when the library may still
        // compress it).
        std::string encoding;
        std::string etag;  // names the content and its coding; empty on a 404
    };

    // The answer for one of ROUTES' paths: the file, 304 with no body when `ifNoneMatch` names
    // the tag it would carry, or 404 when it is missing or unreadable; none for any other path.
    // `acceptEncoding` and `ifNoneMatch` are the request's headers of those names.
    std::optional<FileAnswer> Answer(std::string_view path, std::string_view acceptEncoding = {},
                                     std::string_view ifNoneMatch = {}) const;

private:
    struct Packed {
        std::string content;
        std::string hash;
        std::string br;
        std::string gzip;
    };
    // The file's last content read with its hash and compressed forms, made once per content so
    // a reload costs no new compression; safe across the server's request threads.
    std::shared_ptr<const Packed> Pack(const Route& route, std::string content) const;
    // The file's FILE.br that the build packed at the highest quality, when it unpacks to
    // `content`; empty otherwise.
    std::string PackedByTheBuild(const Route& route, const std::string& content) const;

    std::filesystem::path _folder;
    mutable std::mutex _packedLock;
    mutable std::map<std::string, std::shared_ptr<const Packed>> _packed;
};

}  // namespace kolbrisk::services
