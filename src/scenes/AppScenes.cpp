#include "scenes/AppScenes.h"

#include "engine/Scene.h"
#include "engine/World.h"
#include "scenes/GameScene.h"
#include "shell/GameEngine.h"

namespace kolbrisk::scenes {

engine::Scene& StartApp(engine::World& world, const AppSettings& settings) {
    world.RegisterScene(
        "Root", [root = settings.root](engine::Scene& scene) { BuildRootScene(scene, root); });
    world.RegisterScene("MainMenu", [menu = settings.menu](engine::Scene& scene) {
        BuildMainMenuScene(scene, menu);
    });
    world.RegisterScene("Game", [game = settings.game](engine::Scene& scene) {
        GameServices services;
        services.playerStats = shell::GameEngine::Get().playerStats.get();
        BuildGameScene(scene, game, services);
    });
    return world.CreateScene("Root");
}

}  // namespace kolbrisk::scenes
