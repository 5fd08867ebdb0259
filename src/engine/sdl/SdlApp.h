// The game's loop on SDL: owns the window and the renderer, opens the sound device for the
// run, and steps the world with the real frame time, paced to the platform's target frame rate,
// until the platform is asked to quit. On the desktop a frame that looks like the last one is
// neither drawn nor shown, and a still screen slows the loop to IDLE_FRAME_RATE until an event
// arrives or something moves. Can write a screenshot after a while and then quit. A
// scripted run steps its own clock instead and is told when each frame has been drawn.
#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/IdleRenderer.h"
#include "engine/World.h"
#include "engine/sdl/SdlPlatform.h"
#include "engine/sdl/SdlRenderer.h"

namespace kolbrisk::engine {

class SdlAudioDevice;
class WebAudioDevice;
class SdlInput;

class SdlApp {
public:
    // World steps a second while the screen is still: time-driven changes (a countdown, an
    // answer from the network) still show within a tenth of a second.
    static constexpr int IDLE_FRAME_RATE = 10;

    struct Options {
        SdlPlatform::Options window;
        SdlRenderer::Settings drawing;
        // A stepped clock: every frame is this many seconds of game and real time, and frames
        // follow each other without waiting, so a scripted run goes as fast as the machine
        // draws and plays the same whatever its speed. None: the real clock, paced.
        std::optional<double> steppedFrameSeconds;
    };

    explicit SdlApp(const Options& options);
    SdlApp() : SdlApp(Options{}) {}
    ~SdlApp();

    // The world must be made with this platform.
    SdlPlatform& platform() { return _platform; }
    SdlRenderer& renderer() { return _renderer; }

    // Runs until quit; returns the process exit code: 0, or 1 when a requested screenshot could
    // not be written.
    int Run(World& world);
    // Run() in three steps, for a loop driven from outside (the browser's): Begin once, Frame
    // once per frame until it returns false (quit), then End for the exit code.
    void Begin(World& world);
    bool Frame(World& world);
    int End(World& world);
    // After the loop was stopped for a while (a hidden browser page): the next frame measures
    // its time from now, so the pause is no time of the game or of its real-time clock.
    void Resume() {
        _last = SDL_GetPerformanceCounter();
        _idleRenderer.ForceRedraw();
    }
    // Whether the latest frame was drawn and shown, rather than skipped as unchanged.
    bool Drew() const { return !_skipStillFrames || _idleRenderer.Drew(); }
    // After `afterSeconds` of real time, the frame's pixels go to a PNG at `path` and the app
    // quits.
    void RequestScreenshot(std::string path, double afterSeconds);
    // Called once a frame, after the world has been stepped and drawn and before the frame is
    // shown: the renderer still holds its pixels, and events pushed to SDL's queue here are read
    // at the start of the next frame.
    void SetFrameDrawn(std::function<void()> frameDrawn) { _frameDrawn = std::move(frameDrawn); }

private:
    void Pace(Uint64 frameStart) const;
    // Before the step: what makes the next frame need drawing or the loop need full speed.
    void NoteOutsideChanges(const World& world);
    static int WatchEvent(void* app, SDL_Event* event);
    bool TakeScreenshot() const;
    // Draws what goes over the world, takes a due screenshot and presents.
    void Show(const World& world);

    std::optional<double> _steppedFrameSeconds;
    std::function<void()> _frameDrawn;
    SdlPlatform _platform;
    SdlRenderer _renderer;
    IdleRenderer _idleRenderer{_renderer};
    bool _skipStillFrames = false;
    // Set by SDL's event watch, which may run on whichever thread pushes an event.
    std::atomic<bool> _eventSeen = false;
    std::atomic<bool> _windowChanged = false;
    std::optional<std::string> _lastNotice;
    struct ScreenshotRequest {
        std::string path;
        double afterSeconds;
    };
    std::optional<ScreenshotRequest> _screenshot;
    std::unique_ptr<SdlAudioDevice> _audio;
#ifdef __EMSCRIPTEN__
    // In place of SDL's device where the browser has audio worklets.
    std::unique_ptr<WebAudioDevice> _webAudio;
#endif
    std::unique_ptr<SdlInput> _input;
    Uint64 _last = 0;
    int _exitCode = 0;
};

}  // namespace kolbrisk::engine
