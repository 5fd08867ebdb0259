// The persistent data folder: whole-file read, write, append and delete of small text files.
// Every whole-file write goes to a temporary file that is flushed and renamed over the old one,
// so a crash never leaves a half-written file. Failures are return values, never exceptions.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace kolbrisk::engine {

class Storage {
public:
    // Uses `folder` as the data folder, creating it when missing (a failure shows in later calls);
    // a write or append creates it again if it has been deleted since.
    explicit Storage(std::filesystem::path folder);

    // The per-user default: $XDG_DATA_HOME/kolbrisk, else ~/.local/share/kolbrisk.
    static std::filesystem::path DefaultFolder();

    const std::filesystem::path& Folder() const { return _folder; }

    // The path of a file in the folder. `name` must be a plain file name (no separators, not
    // "." or ".."); anything else is a programming error and throws.
    std::filesystem::path PathOf(std::string_view name) const;
    // Where Write() stages the new content of `name` before renaming it into place: the name
    // with ".tmp" appended, in the same folder. A crash can leave it behind; the next write of
    // `name` starts it afresh, and Read() never looks at it.
    std::filesystem::path TempPathOf(std::string_view name) const;

    bool Exists(std::string_view name) const;
    // The whole file, or none when it is missing, unreadable or larger than `maxBytes`.
    std::optional<std::string> Read(std::string_view name, size_t maxBytes = 16 << 20) const;
    // Replaces the file atomically (temporary file, flush, rename). False when it failed; the
    // old content then stays as it was.
    bool Write(std::string_view name, std::string_view text);
    // Appends to the file (created when missing), flushed. False when it failed.
    bool Append(std::string_view name, std::string_view text);
    // Deletes the file; true when it is gone afterwards (also when it never existed).
    bool Delete(std::string_view name);

    // Called after every write, append or delete that changed a file; the browser build copies
    // the folder to the page's lasting storage from here.
    void SetOnChanged(std::function<void()> changed) { _changed = std::move(changed); }

private:
    void Changed() const;
    // Creates the folder again after it was deleted under the running program, so the next
    // write keeps the player's data instead of failing for the rest of the run.
    bool RecreateFolder();

    std::filesystem::path _folder;
    std::function<void()> _changed;
};

}  // namespace kolbrisk::engine
