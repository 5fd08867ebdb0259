// kolbrisk in the browser: the same game on the page's canvas, its data folder kept in the
// browser's storage, its services at the page's own origin.
#include <emscripten/emscripten.h>

#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "engine/Http.h"
#include "engine/Log.h"
#include "engine/Prefs.h"
#include "engine/Storage.h"
#include "engine/Text.h"
#include "engine/World.h"
#include "engine/sdl/SdlApp.h"
#include "engine/web/BrowserStorage.h"
#include "game/ReplayController.h"
#include "game/ScoreController.h"
#include "protocol/ShareId.h"
#include "rules/Grid.h"
#include "rules/Tile.h"
#include "scenes/AppScenes.h"
#include "scenes/GameScene.h"
#include "scenes/Replay.h"
#include "scenes/ReplayScene.h"
#include "shell/ServiceAddresses.h"

using namespace kolbrisk;

namespace {

// Where the data folder lives in the page's file system.
constexpr const char* DATA_FOLDER = "/kolbrisk";

// clang-format off
EM_JS(void, kolbrisk_page_origin, (char* out, int size), {
    stringToUTF8(location.origin, out, size);
});

// The share id of a challenge link, "/?challenge=<id>", as the share page offers it; empty
// without one.
EM_JS(void, kolbrisk_page_challenge, (char* out, int size), {
    stringToUTF8(new URLSearchParams(location.search).get("challenge") || "", out, size);
});

// The share id of a game to watch move by move, "/?watch=<id>"; empty without one.
EM_JS(void, kolbrisk_page_watch, (char* out, int size), {
    stringToUTF8(new URLSearchParams(location.search).get("watch") || "", out, size);
});

// Asks the site for the shared game's seed and moves and hands the answer's text (empty when
// there is none) to kolbrisk_watch_fetched.
EM_JS(void, kolbrisk_fetch_shared_game, (const char* id), {
    fetch("s/" + encodeURIComponent(UTF8ToString(id)) + "/game")
        .then(function(answer) { return answer.ok ? answer.text() : ""; })
        .catch(function() { return ""; })
        .then(function(text) {
            var size = lengthBytesUTF8(text) + 1;
            var copy = _malloc(size);
            stringToUTF8(text, copy, size);
            _kolbrisk_watch_fetched(copy);
            _free(copy);
        });
});

// Lets the page (and its test) tell when the game has shown itself, and whether frames run.
EM_JS(void, kolbrisk_mark_frame, (int first, double gameSeconds, double realSeconds,
                                  double workMs), {
    if (first) {
        Module.kolbriskFirstFrameMs = performance.now();
        if (Module.kolbriskOnFirstFrame) {
            Module.kolbriskOnFirstFrame();
        }
    }
    Module.kolbriskFrames = (Module.kolbriskFrames || 0) + 1;
    Module.kolbriskGameSeconds = gameSeconds;
    Module.kolbriskRealSeconds = realSeconds;
    // The frame's own work, for comparing builds: the wasm's share of the display frame.
    Module.kolbriskFrameWorkMs = (Module.kolbriskFrameWorkMs || 0) + workMs;
});

// A hidden page draws nothing and plays nothing: the loop stops and the sound device with it, and
// both come back as they were when the page shows again.
EM_JS(void, kolbrisk_watch_visibility, (), {
    document.addEventListener("visibilitychange", function() {
        var hidden = document.visibilityState === "hidden";
        var audio = Module.SDL2 && Module.SDL2.audioContext;
        if (audio) {
            hidden ? audio.suspend() : audio.resume();
        }
        _kolbrisk_page_hidden(hidden ? 1 : 0);
    });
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

    explicit BrowserGame(std::optional<scenes::ReplayInput> watch) {
        storage.SetOnChanged(&engine::BrowserStorage::Save);
        world.http = &http;
        scenes::AppSettings settings;
        settings.addresses = PageServices();
        // As `kolbrisk --challenge ID` on the desktop: the shared game's board, against its score.
        char challenge[80] = {};
        kolbrisk_page_challenge(challenge, sizeof challenge);
        if (protocol::IsShareId(challenge)) {
            settings.root.challengeShareId = challenge;
        }
        settings.watch = std::move(watch);
        scenes::StartApp(world, settings);
        sdl.Begin(world);
    }

    void Frame() {
        const double start = emscripten_get_now();
        sdl.Frame(world);
        kolbrisk_mark_frame(firstFrameShown ? 0 : 1, world.time().time,
                            world.time().realtimeSinceStartup, emscripten_get_now() - start);
        firstFrameShown = true;
    }
};

BrowserGame* theGame = nullptr;

}  // namespace

extern "C" EMSCRIPTEN_KEEPALIVE void kolbrisk_page_hidden(int hidden) {
    if (!theGame) {
        return;
    }
    if (hidden) {
        emscripten_pause_main_loop();
    } else {
        theGame->sdl.Resume();
        emscripten_resume_main_loop();
    }
}

// For the browser tests, which cannot look inside the wasm: the board on screen as JSON, with
// the score it shows and, on the replay screen, the move shown (-1 elsewhere). Nothing of the
// page calls it.
extern "C" EMSCRIPTEN_KEEPALIVE const char* kolbrisk_shown_board() {
    static std::string json;
    // One number and what follows it; one call site keeps the wasm small.
    const auto add = [](int number, const char* after) {
        json += std::to_string(number);
        json += after;
    };
    json = "{";
    engine::World* world = theGame ? &theGame->world : nullptr;
    const game::ReplayController* replay = world ? scenes::FindReplayController(*world) : nullptr;
    const scenes::GameScene* game = world ? scenes::FindGameScene(*world) : nullptr;
    const rules::Grid* grid = replay ? replay->grid : game ? game->grid : nullptr;
    const engine::Text* score = replay ? replay->scoreText
                                : game ? game->scoreController->scoreText
                                       : nullptr;
    if (grid && score) {
        // The move only on the replay screen; the score as shown, nothing in it to escape.
        json += replay ? "\"screen\":\"replay\",\"move\":" : "\"screen\":\"game\",\"move\":";
        add(replay ? replay->Position() : -1, ",\"moves\":");
        add(replay ? replay->MoveCount() : -1, ",\"score\":\"");
        json += score->text;
        json += "\",\"tiles\":[";
        for (const rules::Tile* t : grid->GetTiles()) {
            json += "[";
            add(t->X(), ",");
            add(t->Y(), ",");
            add(t->number, ",");
            add(t->nextTile, ",");
            add(t->lost, "],");
        }
        if (json.back() == ',') {
            json.pop_back();
        }
        json += "]";
    }
    json += "}";
    return json.c_str();
}

namespace {

// Starts the game, in the replay screen when a game to watch is given.
void StartGame(std::optional<scenes::ReplayInput> watch) {
    theGame = new BrowserGame(std::move(watch));
    emscripten_set_main_loop_arg([](void* user) { static_cast<BrowserGame*>(user)->Frame(); },
                                 theGame, 0, false);
    kolbrisk_watch_visibility();
}

}  // namespace

// The shared game to watch has arrived (or not: then the game starts as usual).
extern "C" EMSCRIPTEN_KEEPALIVE void kolbrisk_watch_fetched(const char* text) {
    std::string error;
    std::optional<scenes::ReplayInput> watch = scenes::ParseReplayInput(text, error);
    if (!watch) {
        engine::Log("The shared game cannot be watched: " + error);
    }
    StartGame(std::move(watch));
}

int main() {
    // The saved game and preferences must be readable before the preferences are first read.
    engine::BrowserStorage::Mount(DATA_FOLDER, [] {
        char watch[80] = {};
        kolbrisk_page_watch(watch, sizeof watch);
        if (protocol::IsShareId(watch)) {
            kolbrisk_fetch_shared_game(watch);
        } else {
            StartGame(std::nullopt);
        }
    });
    return 0;
}
