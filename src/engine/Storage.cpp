// The data folder on POSIX file calls: they give the fsync and the atomic rename that make a
// whole-file write all-or-nothing, and a failed append can be cut back to where it started.
#include "engine/Storage.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <stdexcept>
#include <system_error>

namespace kolbrisk::engine {

namespace {

// Writes all of `text`, resuming after short writes and signals.
bool WriteAll(int fd, std::string_view text) {
    size_t done = 0;
    while (done < text.size()) {
        ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        done += static_cast<size_t>(n);
    }
    return true;
}

// Makes a finished rename survive a power cut; a failure here loses nothing already written.
void SyncFolder(const std::filesystem::path& folder) {
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

std::filesystem::path HomeFolder() {
    if (const char* home = std::getenv("HOME"); home != nullptr && home[0] != '\0') {
        return home;
    }
    if (const passwd* entry = ::getpwuid(::getuid()); entry != nullptr && entry->pw_dir) {
        return entry->pw_dir;
    }
    return {};
}

}  // namespace

Storage::Storage(std::filesystem::path folder) : _folder(std::move(folder)) {
    std::error_code error;
    std::filesystem::create_directories(_folder, error);
}

std::filesystem::path Storage::DefaultFolder() {
    // Relative values of XDG_DATA_HOME are to be ignored, like an unset one.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg != nullptr && xdg[0] == '/') {
        return std::filesystem::path(xdg) / "kolbrisk";
    }
    std::filesystem::path home = HomeFolder();
    if (home.empty()) {
        return std::filesystem::current_path() / "kolbrisk-data";
    }
    return home / ".local" / "share" / "kolbrisk";
}

std::filesystem::path Storage::PathOf(std::string_view name) const {
    if (name.empty() || name == "." || name == ".." ||
        name.find_first_of(std::string_view("/\\\0", 3)) != std::string_view::npos) {
        throw std::invalid_argument("Not a plain file name: \"" + std::string(name) + "\"");
    }
    return _folder / name;
}

std::filesystem::path Storage::TempPathOf(std::string_view name) const {
    std::filesystem::path path = PathOf(name);
    path += ".tmp";
    return path;
}

bool Storage::Exists(std::string_view name) const {
    std::error_code error;
    return std::filesystem::is_regular_file(PathOf(name), error);
}

std::optional<std::string> Storage::Read(std::string_view name, size_t maxBytes) const {
    int fd = ::open(PathOf(name).c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        return std::nullopt;
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) ||
        static_cast<unsigned long long>(info.st_size) > maxBytes) {
        ::close(fd);
        return std::nullopt;
    }
    // Read until the end rather than trusting the size, and stop one byte past the cap so a file
    // that grew meanwhile is still refused.
    std::string text;
    char buffer[16384];
    while (true) {
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            ::close(fd);
            return std::nullopt;
        }
        if (n == 0) {
            break;
        }
        text.append(buffer, static_cast<size_t>(n));
        if (text.size() > maxBytes) {
            ::close(fd);
            return std::nullopt;
        }
    }
    ::close(fd);
    return text;
}

bool Storage::Write(std::string_view name, std::string_view text) {
    const std::filesystem::path path = PathOf(name);
    const std::filesystem::path temp = TempPathOf(name);
    // O_TRUNC also clears a temporary left behind by a write that was cut short earlier.
    const auto open = [&] {
        return ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    };
    int fd = open();
    if (fd < 0 && errno == ENOENT && RecreateFolder()) {
        fd = open();
    }
    if (fd < 0) {
        return false;
    }
    bool written = WriteAll(fd, text) && ::fsync(fd) == 0;
    written = (::close(fd) == 0) && written;
    if (!written || ::rename(temp.c_str(), path.c_str()) != 0) {
        ::unlink(temp.c_str());
        return false;
    }
    SyncFolder(_folder);
    Changed();
    return true;
}

bool Storage::Append(std::string_view name, std::string_view text) {
    const auto open = [&] {
        return ::open(PathOf(name).c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    };
    int fd = open();
    if (fd < 0 && errno == ENOENT && RecreateFolder()) {
        fd = open();
    }
    if (fd < 0) {
        return false;
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return false;
    }
    bool written = WriteAll(fd, text) && ::fsync(fd) == 0;
    if (!written) {
        // Cut a partly written piece off again so the file only ever gains whole appends.
        while (::ftruncate(fd, info.st_size) != 0 && errno == EINTR) {
        }
    }
    written = (::close(fd) == 0) && written;
    if (written) {
        Changed();
    }
    return written;
}

void Storage::Changed() const {
    if (_changed) {
        _changed();
    }
}

bool Storage::RecreateFolder() {
    std::error_code error;
    std::filesystem::create_directories(_folder, error);
    return !error;
}

bool Storage::Delete(std::string_view name) {
    const std::filesystem::path path = PathOf(name);
    if (::unlink(path.c_str()) == 0) {
        Changed();
        return true;
    }
    return errno == ENOENT || errno == ENOTDIR;
}

}  // namespace kolbrisk::engine
