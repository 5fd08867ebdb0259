// kolbrisk: the game in a window.
#include <iostream>
#include <vector>

#include "AppOptions.h"
#include "engine/Http.h"
#include "engine/Prefs.h"
#include "engine/Storage.h"
#include "engine/World.h"
#include "engine/sdl/SdlApp.h"
#include "game/GameController.h"
#include "game/ScreenPositioner.h"
#include "scenes/GameScene.h"
#include "shell/PlayerStats.h"

using namespace kolbrisk;

namespace {

// The visible world: the board, its header above and the combo row below.
constexpr float CAMERA_HALF_HEIGHT = 7.0f;

}  // namespace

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
    engine::SdlApp sdl;
    engine::Storage storage(options.dataDir.empty() ? engine::Storage::DefaultFolder()
                                                    : options.dataDir);
    engine::Prefs prefs(storage);
    shell::PlayerStats playerStats(prefs);
    engine::Http http;  // outlives the world whose components hold its requests
    engine::World world(sdl.platform(), storage, prefs);
    world.http = &http;
    world.camera().halfHeight = CAMERA_HALF_HEIGHT;

    const scenes::GameSettings settings;
    scenes::GameServices services;
    services.playerStats = &playerStats;
    services.addresses = options.addresses;
    world.RegisterScene("Game", [&](engine::Scene& scene) {
        scenes::BuildGameScene(scene, settings, services);
    });
    world.CreateScene("Game");
    world.Step(0);  // starts the board
    scenes::GameScene& game = *scenes::FindGameScene(world);
    game.screenPositioner->Position();  // the screen's layout, as showing the scene does
    game.gameController->StartGame();

    if (options.screenshot) {
        sdl.RequestScreenshot(*options.screenshot, options.screenshotAfter);
    }
    return sdl.Run(world);
}
