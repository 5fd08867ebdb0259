#include "ScriptedAppRun.h"

#include <cstdlib>

#include "engine/Node.h"
#include "engine/Scene.h"
#include "scenes/AppScenes.h"

namespace kolbrisk::test {

namespace {

engine::SdlApp::Options Stepped() {
    engine::SdlApp::Options options;
    options.steppedFrameSeconds = ScriptedAppRun::FRAME_SECONDS;
    return options;
}

AppPlayer& StartScripted(engine::World& world, const std::string& baseUrl) {
    scenes::AppSettings settings;
    settings.addresses = {baseUrl, baseUrl, baseUrl, baseUrl};
    engine::Scene& root = scenes::StartApp(world, settings);
    return root.CreateRoot("AppPlayer").AddComponent<AppPlayer>();
}

}  // namespace

ScriptedAppRun::ScriptedAppRun(const std::filesystem::path& dataFolder, const std::string& baseUrl,
                               const std::filesystem::path& shotFolder)
    : _sdl(Stepped()),
      _storage(dataFolder),
      _prefs(_storage),
      _world(_sdl.platform(), _storage, _prefs),
      player((_world.http = &_http, StartScripted(_world, baseUrl))) {
    player.window = _sdl.platform().Window();
    player.platform = &_sdl.platform();
    const char* keep = std::getenv("KOLBRISK_E2E_SHOTS");
    player.shotFolder = keep ? std::filesystem::path(keep) : shotFolder;
}

int ScriptedAppRun::Run(int64_t maxFrames) {
    _sdl.SetFrameDrawn([this, maxFrames] {
        player.FrameDrawn(_sdl.platform().Renderer());
        if (_world.time().frameCount >= maxFrames) {
            player.failure = "Still running after " + std::to_string(maxFrames) + " frames";
            _sdl.platform().Quit();
        }
    });
    return _sdl.Run(_world);
}

}  // namespace kolbrisk::test
