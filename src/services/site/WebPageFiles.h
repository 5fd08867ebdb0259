// The browser build's page, served from a folder: a fixed list of files, read at request time so
// a rebuild shows on reload, each in the smallest coding the browser takes and tagged so that a
// browser holding the same bytes is told so in a few hundred. The build also writes the wasm,
// the data and the scripts under names that carry their content's hash ("kolbrisk.<16 hex>.wasm"):
// those never change, so a browser may keep them for good. No part of a request ever becomes a
// path: a hashed name is looked up among the folder's files.
#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "services/http/ServiceAnswer.h"

namespace kolbrisk::services {

class WebPageFiles {
public:
    enum class Coding {
        Ours,  // sent br (the build's FILE.br, else packed here) or gzip when the browser takes it
        Library,  // a text type, which the HTTP library compresses itself (br, else gzip)
        None,     // compressed already
    };
    // The request paths served, and the file each one reads; with `hashed`, also the file's
    // hashed names ("/kolbrisk.<16 hex>.wasm"), which `hashed` matches as a regular expression
    // for the HTTP library's routing.
    struct Route {
        const char* path;
        const char* file;
        const char* contentType;
        Coding coding;
        const char* hashed;  // or null
    };
    static constexpr Route ROUTES[] = {
        {"/", "index.html", "text/html; charset=utf-8", Coding::Library, nullptr},
        {"/kolbrisk.js", "kolbrisk.js", "text/javascript", Coding::Library,
         R"(/kolbrisk\.[0-9a-f]{16}\.js)"},
        {"/kolbrisk.wasm", "kolbrisk.wasm", "application/wasm", Coding::Ours,
         R"(/kolbrisk\.[0-9a-f]{16}\.wasm)"},
        {"/kolbrisk.data", "kolbrisk.data", "application/octet-stream", Coding::Ours,
         R"(/kolbrisk\.[0-9a-f]{16}\.data)"},
        {"/page.js", "page.js", "text/javascript", Coding::Library, R"(/page\.[0-9a-f]{16}\.js)"},
        {"/sound.js", "sound.js", "text/javascript", Coding::Library,
         R"(/sound\.[0-9a-f]{16}\.js)"},
        {"/sw.js", "sw.js", "text/javascript", Coding::Library, nullptr},
        {"/manifest.webmanifest", "manifest.webmanifest", "application/manifest+json",
         Coding::Ours, nullptr},
        {"/icon-192.png", "icon-192.png", "image/png", Coding::None, nullptr},
        {"/icon-512.png", "icon-512.png", "image/png", Coding::None, nullptr},
        {"/icon-maskable-192.png", "icon-maskable-192.png", "image/png", Coding::None, nullptr},
        {"/icon-maskable-512.png", "icon-maskable-512.png", "image/png", Coding::None, nullptr},
    };

    explicit WebPageFiles(std::filesystem::path folder) : _folder(std::move(folder)) {}

    struct FileAnswer {
        ServiceAnswer answer;
        // The body's Content-Encoding: "br", "gzip" or empty (also when the library may still
        // compress it).
        std::string encoding;
        std::string etag;  // names the content and its coding; empty on a 404
        bool immutable = false;  // a hashed name: its bytes never change
    };

    // The answer for one of ROUTES' paths or hashed names: the file, 304 with no body when
    // `ifNoneMatch` names the tag it would carry, or 404 when it is missing or unreadable; none
    // for any other path.
    // `acceptEncoding` and `ifNoneMatch` are the request's headers of those names.
    std::optional<FileAnswer> Answer(std::string_view path, std::string_view acceptEncoding = {},
                                     std::string_view ifNoneMatch = {}) const;

private:
    // The file a request path names: a route's own file, or the folder's file of that hashed
    // name; none when the path is neither.
    std::optional<std::pair<const Route*, std::string>> FileOf(std::string_view path) const;
    std::optional<FileAnswer> AnswerFile(const Route& route, const std::string& name,
                                         std::string_view acceptEncoding,
                                         std::string_view ifNoneMatch) const;

    struct Packed {
        std::string content;
        std::string hash;
        std::string br;
        std::string gzip;
    };
    // The file's last content read with its hash and compressed forms, made once per content so
    // a reload costs no new compression; safe across the server's request threads.
    std::shared_ptr<const Packed> Pack(const Route& route, const std::string& name,
                                       std::string content) const;
    // The file's FILE.br that the build packed at the highest quality, when it unpacks to
    // `content`; empty otherwise.
    std::string PackedByTheBuild(const std::string& name, const std::string& content) const;

    std::filesystem::path _folder;
    mutable std::mutex _packedLock;
    mutable std::map<std::string, std::shared_ptr<const Packed>> _packed;
};

}  // namespace kolbrisk::services
