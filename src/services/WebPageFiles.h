// The browser build's page, served from a folder: four fixed files, read at request time so a
// rebuild shows on reload. No part of a request ever becomes a path.
#pragma once

#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "services/ServiceAnswer.h"

namespace kolbrisk::services {

class WebPageFiles {
public:
    // The request paths served, and the file each one reads.
    struct Route {
        const char* path;
        const char* file;
        const char* contentType;
        // Sent gzip-encoded to a browser that takes it. The HTTP library compresses the text
        // types itself; these binary ones are most of the page's bytes.
        bool gzip;
    };
    static constexpr Route ROUTES[] = {
        {"/", "index.html", "text/html; charset=utf-8", false},
        {"/kolbrisk.js", "kolbrisk.js", "text/javascript", false},
        {"/kolbrisk.wasm", "kolbrisk.wasm", "application/wasm", true},
        {"/kolbrisk.data", "kolbrisk.data", "application/octet-stream", true},
    };

    explicit WebPageFiles(std::filesystem::path folder) : _folder(std::move(folder)) {}

    struct FileAnswer {
        ServiceAnswer answer;
        bool gzipped = false;  // the body is the file's gzip stream
    };

    // The answer for one of ROUTES' paths: the file, or 404 when it is missing or unreadable;
    // none for any other path. `acceptEncoding` is the request's Accept-Encoding header.
    std::optional<FileAnswer> Answer(std::string_view path,
                                     std::string_view acceptEncoding = {}) const;

private:
    // The gzip form of a file's last content read, so a reload costs no new compression; safe
    // across the server's request threads.
    std::string Compressed(const char* file, const std::string& content) const;

    std::filesystem::path _folder;
    struct Packed {
        std::string content;
        std::string gzip;
    };
    mutable std::mutex _packedLock;
    mutable std::map<std::string, Packed> _packed;
};

}  // namespace kolbrisk::services
