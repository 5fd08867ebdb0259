// The browser build's page, served from a folder: four fixed files, read at request time so a
// rebuild shows on reload. No part of a request ever becomes a path.
#pragma once

#include <filesystem>
#include <optional>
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
    };
    static constexpr Route ROUTES[] = {
        {"/", "index.html", "text/html; charset=utf-8"},
        {"/kolbrisk.js", "kolbrisk.js", "text/javascript"},
        {"/kolbrisk.wasm", "kolbrisk.wasm", "application/wasm"},
        {"/kolbrisk.data", "kolbrisk.data", "application/octet-stream"},
    };

    explicit WebPageFiles(std::filesystem::path folder) : _folder(std::move(folder)) {}

    // The answer for one of ROUTES' paths: the file, or 404 when it is missing or unreadable;
    // none for any other path.
    std::optional<ServiceAnswer> Answer(std::string_view path) const;

private:
    std::filesystem::path _folder;
};

}  // namespace kolbrisk::services
