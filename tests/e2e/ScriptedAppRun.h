// The whole app in an offscreen window, online at one base address, played by an AppPlayer
// script from its first frame until the script ends; the whole-app tests share it.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

#include "AppPlayer.h"
#include "engine/Http.h"
#include "engine/Prefs.h"
#include "engine/Storage.h"
#include "engine/World.h"
#include "engine/sdl/SdlApp.h"

namespace kolbrisk::test {

class ScriptedAppRun {
public:
    // A stepped 60 frames a second: the game's own pace, drawn as fast as the machine allows.
    static constexpr double FRAME_SECONDS = 1.0 / 60;

    // The app's data in `dataFolder`, every service at `baseUrl`, the script's screenshots in
    // `shotFolder` (or the folder KOLBRISK_E2E_SHOTS names, to look at them afterwards).
    ScriptedAppRun(const std::filesystem::path& dataFolder, const std::string& baseUrl,
                   const std::filesystem::path& shotFolder);

    // Runs until the script ends, or fails it after `maxFrames` (a guard against a run that
    // never ends, not a timing check); the loop's exit status.
    int Run(int64_t maxFrames);
    engine::SdlApp& sdl() { return _sdl; }

private:
    engine::SdlApp _sdl;
    engine::Storage _storage;
    engine::Prefs _prefs;
    engine::Http _http;
    engine::World _world;

public:
    AppPlayer& player;  // made last: it lives in the world's root scene
};

}  // namespace kolbrisk::test
