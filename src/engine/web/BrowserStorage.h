// The data folder's lasting copy in the browser: the folder is a file system kept in the page's
// IndexedDB. Mount() loads what an earlier visit left before the game starts; every change is
// copied back at once, so a reload or a closed tab resumes where the player was. A copy asked for
// while one is running follows it, so the last change always lands.
#pragma once

#include <functional>
#include <string>

namespace kolbrisk::engine {

class BrowserStorage {
public:
    // Mounts `folder` on IndexedDB and calls `loaded` once its files are readable (also when the
    // browser's storage is unavailable: the game then runs on memory alone, and says so).
    static void Mount(const std::string& folder, std::function<void()> loaded);
    // Copies the folder to IndexedDB, now or right after the copy in progress.
    static void Save();

    // Called from the page's script when a load or a copy has ended.
    static void Loaded(bool ok);
    static void Saved(bool ok);

private:
    static inline std::function<void()> _loaded;
    static inline bool _saving = false;
    static inline bool _saveAgain = false;
};

}  // namespace kolbrisk::engine
