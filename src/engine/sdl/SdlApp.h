// The game's loop on SDL: owns the window and the renderer, opens the sound device for the
// run, and steps the world with the real frame time, paced to the platform's target frame rate,
// until the platform is asked to quit. Can write a screenshot after a while and then quit.
#pragma once

#include <optional>
#include <string>

#include "engine/World.h"
#include "engine/sdl/SdlPlatform.h"
#include "engine/sdl/SdlRenderer.h"

namespace kolbrisk::engine {

class SdlApp {
public:
    struct Options {
        SdlPlatform::Options window;
        SdlRenderer::Settings drawing;
    };

    explicit SdlApp(const Options& options);
    SdlApp() : SdlApp(Options{}) {}

    // The world must be made with this platform.
    SdlPlatform& platform() { return _platform; }
    SdlRenderer& renderer() { return _renderer; }

    // Runs until quit; returns the process exit code: 0, or 1 when a requested screenshot could
    // not be written.
    int Run(World& world);
    // After `afterSeconds` of real time, the frame's pixels go to a PNG at `path` and the app
    // quits.
    void RequestScreenshot(std::string path, double afterSeconds);

private:
    void Pace(Uint64 frameStart) const;
    bool TakeScreenshot() const;

    SdlPlatform _platform;
    SdlRenderer _renderer;
    struct ScreenshotRequest {
        std::string path;
        double afterSeconds;
    };
    std::optional<ScreenshotRequest> _screenshot;
};

}  // namespace kolbrisk::engine
