// A burst of changes in one frame, as a turn's save and the preferences make: every change is
// copied, one copy at a time, and what lands in IndexedDB is the last state. The page's script
// counts emscripten's warning about overlapping copies in Module.kolbriskSyncWarnings.
#include "BrowserStorageChecks.h"

#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include <memory>
#include <optional>
#include <string>

#include "engine/Storage.h"
#include "engine/web/BrowserStorage.h"

// clang-format off
EM_JS(int, kolbrisk_checks_syncs, (), {
    return Module.kolbriskSyncs === undefined ? -1 : Module.kolbriskSyncs;
});

EM_JS(int, kolbrisk_checks_sync_warnings, (), {
    return Module.kolbriskSyncWarnings || 0;
});

// Reads one file's stored copy straight from IndexedDB into Module.kolbriskStored (null while
// the read runs, false when the file is not there).
EM_JS(void, kolbrisk_checks_read_stored, (const char* folder, const char* path), {
    var db = UTF8ToString(folder);
    var key = UTF8ToString(path);
    Module.kolbriskStored = null;
    var open = indexedDB.open(db);
    open.onerror = function() { Module.kolbriskStored = false; };
    open.onsuccess = function() {
        var get = open.result.transaction(["FILE_DATA"], "readonly").objectStore("FILE_DATA").get(key);
        get.onerror = function() { Module.kolbriskStored = false; };
        get.onsuccess = function() {
            var entry = get.result;
            Module.kolbriskStored = entry && entry.contents
                ? new TextDecoder().decode(entry.contents) : false;
            open.result.close();
        };
    };
});

// 1 with the text in `out`, 0 while the read runs, -1 when the file is not stored.
EM_JS(int, kolbrisk_checks_stored, (char* out, int size), {
    if (Module.kolbriskStored === null) return 0;
    if (Module.kolbriskStored === false) return -1;
    stringToUTF8(Module.kolbriskStored, out, size);
    return 1;
});
// clang-format on

namespace kolbrisk::webchecks {
namespace {

constexpr const char* FOLDER = "/webchecks";
constexpr int BURST = 6;
// Copies are quiet for this long before the outcome is judged.
constexpr double QUIET_MS = 500;

struct StorageState {
    bool mounting = false;
    bool loaded = false;
    std::optional<engine::Storage> storage;
    int syncsBefore = -1;
    int lastSyncs = -1;
    double lastChangeMs = 0;
    bool readStarted = false;
};

std::string Last() {
    return "state " + std::to_string(BURST - 1);
}

}  // namespace

void AddBrowserStorageChecks(CheckSequence& sequence, CheckReport& report) {
    auto s = std::make_shared<StorageState>();
    sequence.Add("storage mount", [&report, s] {
        if (!s->mounting) {
            s->mounting = true;
            engine::BrowserStorage::Mount(FOLDER, [s] { s->loaded = true; });
        }
        if (!s->loaded) {
            return false;
        }
        // The folder exists once mounted; Storage would otherwise create it, and a mount point
        // that exists already refuses the mount.
        s->storage.emplace(FOLDER);
        report.Expect("storage mounted and loaded", kolbrisk_checks_syncs() == 0,
                      "kolbriskSyncs " + std::to_string(kolbrisk_checks_syncs()));
        return true;
    });
    sequence.Add("a burst of changes is copied to IndexedDB", [&report, s] {
        if (s->syncsBefore < 0) {
            s->storage->SetOnChanged(&engine::BrowserStorage::Save);
            s->syncsBefore = s->lastSyncs = kolbrisk_checks_syncs();
            s->lastChangeMs = emscripten_get_now();
            for (int i = 0; i < BURST; ++i) {
                s->storage->Write("save.json", "state " + std::to_string(i));
                s->storage->Append("log.txt", "line\n");
            }
            s->storage->Write("gone.txt", "x");
            s->storage->Delete("gone.txt");
            return false;
        }
        const int syncs = kolbrisk_checks_syncs();
        const double now = emscripten_get_now();
        if (syncs != s->lastSyncs) {
            s->lastSyncs = syncs;
            s->lastChangeMs = now;
        }
        if (syncs == s->syncsBefore || now - s->lastChangeMs < QUIET_MS) {
            return false;
        }
        const int copies = syncs - s->syncsBefore;
        // One copy starts with the first change; every later one in the frame waits for it and
        // shares a single copy after it.
        report.Expect("a burst of changes is copied in at most two syncs", copies <= 2,
                      std::to_string(copies) + " syncs");
        report.Expect("never two syncs in flight at once", kolbrisk_checks_sync_warnings() == 0,
                      std::to_string(kolbrisk_checks_sync_warnings()) + " warnings");
        return true;
    });
    sequence.Add("storage lasting copy", [&report, s] {
        if (!s->readStarted) {
            s->readStarted = true;
            kolbrisk_checks_read_stored(FOLDER, (std::string(FOLDER) + "/save.json").c_str());
        }
        char text[256] = {};
        const int read = kolbrisk_checks_stored(text, sizeof text);
        if (read == 0) {
            return false;
        }
        report.Expect("the last change of a burst is the one stored", read == 1 && text == Last(),
                      read == 1 ? "stored \"" + std::string(text) + "\"" : "not stored");
        return true;
    });
}

}  // namespace kolbrisk::webchecks
