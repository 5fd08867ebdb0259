// kolbrisk: the game in a window.
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "AppOptions.h"
#include "engine/Http.h"
#include "engine/Prefs.h"
#include "engine/Storage.h"
#include "engine/World.h"
#include "engine/sdl/SdlApp.h"
#include "scenes/AppScenes.h"
#include "scenes/Replay.h"

using namespace kolbrisk;

int main(int argc, char** argv) {
    const app::AppOptions options = app::ParseAppOptions({argv + 1, argv + argc});
    if (options.help) {
        std::cout << app::APP_HELP << shell::SERVICE_FLAGS_HELP;
        return 0;
    }
    if (!options.error.empty()) {
        std::cerr << "kolbrisk: " << options.error << " (see --help)\n";
        return 1;
    }
    std::optional<scenes::ReplayInput> watch;
    if (options.watch) {
        std::ifstream in(*options.watch, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        std::string error;
        watch = in ? scenes::ParseReplayInput(text.str(), error) : std::nullopt;
        if (!watch) {
            std::cerr << "kolbrisk: cannot watch " << options.watch->string() << ": "
                      << (in ? error : "cannot read the file") << "\n";
            return 1;
        }
    }
    engine::SdlApp::Options window;
    window.window.width = options.windowWidth;
    window.window.height = options.windowHeight;
    engine::SdlApp sdl(window);
    engine::Storage storage(options.dataDir.empty() ? engine::Storage::DefaultFolder()
                                                    : options.dataDir);
    engine::Prefs prefs(storage);
    engine::Http http;  // outlives the world whose components hold its requests
    engine::World world(sdl.platform(), storage, prefs);
    world.http = &http;

    // The root scene holds the app's services; its first frame brings up the main menu.
    scenes::AppSettings settings;
    settings.addresses = options.addresses;
    settings.menu.storePageUrl = options.storePageUrl;
    settings.menu.storeSearchUrl = options.storeSearchUrl;
    settings.root.ads.loadOutcome = options.adLoad;
    settings.root.challengeShareId = options.challenge;
    settings.game.solver = {options.solver, options.strategy, options.speedup, options.seed};
    settings.watch = watch;
    scenes::StartApp(world, settings);

    if (options.screenshot) {
        sdl.RequestScreenshot(*options.screenshot, options.screenshotAfter);
    }
    return sdl.Run(world);
}
