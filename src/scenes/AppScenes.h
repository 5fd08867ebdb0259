// The whole app's scenes: the root with its services, the main menu and the game, each with its
// settings. Starting the app is creating the root; its first frame brings up the first content
// scene.
#pragma once

#include "scenes/GameSettings.h"
#include <optional>

#include "scenes/MainMenuScene.h"
#include "scenes/Replay.h"
#include "scenes/RootScene.h"
#include "shell/ServiceAddresses.h"

namespace kolbrisk::engine {
class Scene;
class World;
}  // namespace kolbrisk::engine

namespace kolbrisk::scenes {

struct AppSettings {
    // The visible world, in world units above and below the centre: the board, its header
    // above and the combo row below.
    float cameraHalfHeight = 7.0f;
    // The online services; each given address replaces the scenes' own.
    shell::ServiceAddresses addresses;
    RootSettings root;
    MainMenuSettings menu;
    GameSettings game;
    // A recorded game to open in the replay screen instead of the main menu.
    std::optional<ReplayInput> watch;
};

// Sets the camera, registers "Root", "MainMenu", "Game" and "Replay" and creates the root
// scene.
engine::Scene& StartApp(engine::World& world, const AppSettings& settings);

}  // namespace kolbrisk::scenes
