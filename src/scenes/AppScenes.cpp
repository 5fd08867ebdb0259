/*
 * Turns the app's settings into named scene builders and then creates the root scene. Service
 * addresses that are given replace the matching fields in copies of the root and menu settings; an
 * empty address leaves the field as it was. Each builder captures its settings by value, so the
 * caller's AppSettings may go away after the call, while the world must stay.
 */
#include "scenes/AppScenes.h"

#include "engine/Scene.h"
#include "engine/World.h"
#include "game/ReplayController.h"
#include "scenes/GameScene.h"
#include "scenes/ReplayScene.h"

namespace kolbrisk::scenes {

engine::Scene& StartApp(engine::World& world, const AppSettings& settings) {
    world.camera().halfHeight = settings.cameraHalfHeight;
    const shell::ServiceAddresses& addresses = settings.addresses;
    RootSettings root = settings.root;
    if (!addresses.stats.empty()) {
        root.statsUrl = addresses.stats;
    }
    if (!addresses.location.empty()) {
        root.locationUrl = addresses.location;
    }
    if (!addresses.score.empty()) {
        root.scoreUrl = addresses.score;
    }
    if (!addresses.site.empty()) {
        root.siteUrl = addresses.site;
    }
    MainMenuSettings menu = settings.menu;
    menu.savedGameBoard = SaveFileBoard(settings.game);
    if (!addresses.site.empty()) {
        menu.siteUrl = addresses.site;
    }
    // The replay is loaded in a hook after the first load, because its controller exists only once
    // that scene is built; if none is found, nothing is loaded.
    if (settings.watch) {
        root.firstScene = shell::SceneName::Replay;
        root.afterFirstLoad = [&world, watch = *settings.watch] {
            if (game::ReplayController* replay = FindReplayController(world)) {
                replay->Load(watch.seed, watch.moves);
            }
        };
    }
    world.RegisterScene("Root", [root](engine::Scene& scene) { BuildRootScene(scene, root); });
    world.RegisterScene("MainMenu",
                        [menu](engine::Scene& scene) { BuildMainMenuScene(scene, menu); });
    // AppServices runs at each build of the scene, not at registration, so it looks up the
    // services as they are then.
    world.RegisterScene("Game", [game = settings.game, addresses](engine::Scene& scene) {
        GameServices services = AppServices();
        services.addresses = addresses;
        BuildGameScene(scene, game, services);
    });
    world.RegisterScene("Replay", [game = settings.game](engine::Scene& scene) {
        BuildReplayScene(scene, game);
    });
    return world.CreateScene("Root");
}

}  // namespace kolbrisk::scenes
