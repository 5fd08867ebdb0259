// The app's root scene in a headless world: the services every content scene and dialog looks
// up, and stand-ins for the two content scenes whose controllers record the hand-over. A test
// that needs a real content scene registers its builder in place of the stand-in before the
// first frame. Give a data folder to play several runs of the app on the same records.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/Scene.h"
#include "engine/headless/Harness.h"
#include "scenes/RootScene.h"

namespace kolbrisk::shell {
class AudioController;
class GameEngine;
class ScenesManager;
}  // namespace kolbrisk::shell

namespace kolbrisk::test {

// How a stand-in content scene hides: frames from HideScene until it allows the next scene to
// show (0: inside HideScene itself), then frames until it allows its unload.
struct StandInScene {
    int showNextAfterFrames = 0;
    int unloadAfterFrames = 0;
};

// One call that a stand-in controller received.
struct SceneCall {
    std::string call;  // "MainMenu.ShowScene(None)", "Game.HideScene(MainMenu)"
    int64_t frame;
};

class RootFixture {
public:
    // An empty folder means a fresh temporary one. `prepare` runs before the root scene is
    // built: the place to set the screen or stored preferences.
    explicit RootFixture(std::filesystem::path dataFolder = {},
                         const scenes::RootSettings& settings = {},
                         const std::function<void(engine::Harness&)>& prepare = {});

    // Steps frames until `done` holds; fails the test unless it holds within `seconds`.
    void StepUntil(const std::function<bool()>& done, double seconds = 10);
    // Steps this many seconds of game time, in whole frames.
    void StepSeconds(double seconds);
    // The calls received so far, without their frames.
    std::vector<std::string> Calls() const;

    std::vector<SceneCall> calls;  // declared before the world, which outlives its scenes
    StandInScene menu;
    StandInScene game;
    engine::Harness h;
    engine::Scene& root;
    shell::GameEngine& gameEngine;
    shell::ScenesManager& scenesManager;
    shell::AudioController& audio;
};

}  // namespace kolbrisk::test
