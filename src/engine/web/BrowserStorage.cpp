#include "engine/web/BrowserStorage.h"

#include <emscripten/emscripten.h>

#include "engine/Log.h"

// clang-format off
EM_JS(void, kolbrisk_storage_mount, (const char* folder), {
    var path = UTF8ToString(folder);
    try {
        FS.mkdir(path);
        FS.mount(IDBFS, {}, path);
    } catch (e) {
        console.error("kolbrisk: cannot mount " + path + ": " + e);
        _kolbrisk_storage_loaded(0);
        return;
    }
    FS.syncfs(true, function(error) {
        if (error) console.error("kolbrisk: cannot load the saved files: " + error);
        Module.kolbriskSyncs = 0;
        Module.kolbriskSyncsStarted = 0;
        _kolbrisk_storage_loaded(error ? 0 : 1);
    });
});

EM_JS(void, kolbrisk_storage_save, (), {
    // Counted when it starts, so the page's tests can tell that none is running or waiting: both
    // counts are equal between two tasks only then.
    Module.kolbriskSyncsStarted = (Module.kolbriskSyncsStarted || 0) + 1;
    FS.syncfs(false, function(error) {
        if (error) {
            console.error("kolbrisk: cannot save the files: " + error);
        } else {
            Module.kolbriskSyncs = (Module.kolbriskSyncs || 0) + 1;
        }
        _kolbrisk_storage_saved(error ? 0 : 1);
    });
});
// clang-format on

extern "C" {

EMSCRIPTEN_KEEPALIVE void kolbrisk_storage_loaded(int ok) {
    kolbrisk::engine::BrowserStorage::Loaded(ok != 0);
}

EMSCRIPTEN_KEEPALIVE void kolbrisk_storage_saved(int ok) {
    kolbrisk::engine::BrowserStorage::Saved(ok != 0);
}
}

namespace kolbrisk::engine {

void BrowserStorage::Mount(const std::string& folder, std::function<void()> loaded) {
    _loaded = std::move(loaded);
    kolbrisk_storage_mount(folder.c_str());
}

void BrowserStorage::Loaded(bool ok) {
    if (!ok) {
        Log("The browser's storage is not available: this visit's progress is not kept");
    }
    if (std::function<void()> loaded = std::move(_loaded)) {
        loaded();
    }
}

void BrowserStorage::Save() {
    if (_saving) {
        // A flag, not a count: three calls during one copy lead to a single further copy.
        _saveAgain = true;
        return;
    }
    _saving = true;
    kolbrisk_storage_save();
}

void BrowserStorage::Saved(bool) {
    // Cleared before Save() is called below, which would otherwise only set the flag again and
    // start nothing. A failed copy passes through here just like a good one.
    _saving = false;
    if (_saveAgain) {
        _saveAgain = false;
        Save();
    }
}

}  // namespace kolbrisk::engine
