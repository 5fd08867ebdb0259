// kolbrisk in the browser: the same game on the page's canvas, its data folder kept in the
// browser's storage, its services at the page's own origin.
#include <emscripten/emscripten.h>

#include <memory>
#include <string>

#include "engine/Http.h"
#include "engine/Log.h"
#include "engine/Prefs.h"
#include "engine/Storage.h"
#include "engine/World.h"
#include "engine/sdl/SdlApp.h"
#include "engine/web/BrowserStorage.h"
#include "scenes/AppScenes.h"
#include "shell/ServiceAddresses.h"

using namespace kolbrisk;

namespace {

// Where the data folder lives in the page's file system.
constexpr const char* DATA_FOLDER = "/kolbrisk";

// clang-format off
EM_JS(void, kolbrisk_page_origin, (char* out, int size), {
    stringToUTF8(location.origin, out, size);
});

// Lets the page (and its test) tell when the game has shown itself.
EM_JS(void, kolbrisk_mark_first_frame, (), {
    Module.kolbriskFirstFrameMs = performance.now();
});
// clang-format on

// The page is served by the services themselves, so they are all at its origin.
shell::ServiceAddresses PageServices() {
    char origin[512] = {};
    kolbrisk_page_origin(origin, sizeof origin);
    std::string error;
    const std::optional<std::string> base = shell::CheckServiceAddress(origin, error);
    if (!base) {
        engine::Log("The page's origin cannot carry the online services: " + error);
        return {};
    }
    return {*base, *base, *base, *base};
}

// Everything the running game needs, alive as long as the page.
struct BrowserGame {
    engine::SdlApp sdl;
    engine::Storage storage{DATA_FOLDER};
    engine::Prefs prefs{storage};
    engine::Http http;  // outlives the world whose components hold its requests
    engine::World world{sdl.platform(), storage, prefs};
    bool firstFrameShown = false;

    BrowserGame() {
        storage.SetOnChanged(&engine::BrowserStorage::Save);
        world.http = &http;
        scenes::AppSettings settings;
        settings.addresses = PageServices();
        scenes::StartApp(world, settings);
        sdl.Begin(world);
    }

    void Frame() {
        sdl.Frame(world);
        if (!firstFrameShown) {
            firstFrameShown = true;
            kolbrisk_mark_first_frame();
        }
    }
};

}  // namespace

int main() {
    // The saved game and preferences must be readable before the preferences are first read.
    engine::BrowserStorage::Mount(DATA_FOLDER, [] {
        static BrowserGame* game = new BrowserGame();
        emscripten_set_main_loop_arg([](void* user) { static_cast<BrowserGame*>(user)->Frame(); },
                                     game, 0, false);
    });
    return 0;
}
