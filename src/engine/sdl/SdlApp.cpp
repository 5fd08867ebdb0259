// The frame: events, one world step (which draws unless the frame looks like the last), an
// optional screenshot, present, then a wait for the rest of the frame's time when vsync has not
// already spent it; a still screen waits for an event, at most a tenth of a second. The desktop
// loops over it; the browser calls it once per display frame and does its own pacing.
#include "engine/sdl/SdlApp.h"

#include <SDL.h>

#include <algorithm>
#include <optional>
#include <string>

#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/sdl/SdlAudioDevice.h"
#include "engine/sdl/SdlInput.h"
#include "engine/sdl/SdlScreenshot.h"
#ifdef __EMSCRIPTEN__
#include "engine/web/WebAudioDevice.h"
#endif

namespace kolbrisk::engine {

SdlApp::SdlApp(const Options& options)
    : _steppedFrameSeconds(options.steppedFrameSeconds),
      _platform(options.window),
      _renderer(_platform.Renderer(), options.drawing) {}

void SdlApp::RequestScreenshot(std::string path, double afterSeconds) {
    _screenshot = ScreenshotRequest{std::move(path), afterSeconds};
}

bool SdlApp::TakeScreenshot() const {
    const SdlScreenshot shot = SdlScreenshot::Read(_platform.Renderer());
    if (!shot.WritePng(_screenshot->path)) {
        Log("Cannot write the screenshot " + _screenshot->path + ": " + SDL_GetError());
        return false;
    }
    return true;
}

void SdlApp::Pace(Uint64 frameStart) const {
#ifdef __EMSCRIPTEN__
    // The browser calls each frame when the display wants one; a wait here would only block it.
    (void)frameStart;
#else
    const bool idle = _skipStillFrames && _idleRenderer.Idle();
    const int fps = idle ? IDLE_FRAME_RATE : _platform.TargetFrameRate();
    if (fps <= 0) {
        return;
    }
    const double spent = static_cast<double>(SDL_GetPerformanceCounter() - frameStart) /
                         static_cast<double>(SDL_GetPerformanceFrequency());
    const double left = 1.0 / fps - spent;
    if (idle) {
        // Any event ends the wait at once: a touch on a still screen is answered without delay.
        if (left > 0.001) {
            SDL_WaitEventTimeout(nullptr, static_cast<int>(left * 1000));
        }
        return;
    }
    // SDL_Delay sleeps in whole milliseconds and may oversleep; leave the last one to vsync or
    // to the next frame's measured time.
    if (left > 0.002) {
        SDL_Delay(static_cast<Uint32>(left * 1000) - 1);
    }
#endif
}

SdlApp::~SdlApp() = default;

int SdlApp::WatchEvent(void* app, SDL_Event* event) {
    auto& self = *static_cast<SdlApp*>(app);
    switch (event->type) {
        case SDL_WINDOWEVENT:
        case SDL_RENDER_TARGETS_RESET:
        case SDL_RENDER_DEVICE_RESET:
            self._windowChanged = true;
            break;
        default:
            break;
    }
    self._eventSeen = true;
    return 1;
}

void SdlApp::Begin(World& world) {
#ifdef __EMSCRIPTEN__
    if (WebAudioDevice::Available()) {
        _webAudio = std::make_unique<WebAudioDevice>(world.audio());
    } else {
        _audio = std::make_unique<SdlAudioDevice>(world.audio());
    }
#else
    _audio = std::make_unique<SdlAudioDevice>(world.audio());
#endif
    _input = std::make_unique<SdlInput>(_platform.Window(), world.input(), _platform);
    // A scripted run draws every frame: it reads the pixels of frames it chooses. The browser
    // skips too: a canvas not drawn to keeps showing its last frame.
    _skipStillFrames = !_steppedFrameSeconds;
    world.renderer = _skipStillFrames ? static_cast<Renderer*>(&_idleRenderer) : &_renderer;
    if (_skipStillFrames) {
        SDL_AddEventWatch(&SdlApp::WatchEvent, this);
    }
    _last = SDL_GetPerformanceCounter();
}

void SdlApp::NoteOutsideChanges(const World& world) {
    if (_eventSeen.exchange(false)) {
        _idleRenderer.Wake();
    }
    if (_windowChanged.exchange(false)) {
        _idleRenderer.ForceRedraw();
    }
    // The notice and a screenshot are drawn over the world, which the signature does not see.
    std::optional<std::string> notice = _platform.Notice();
    if (notice != _lastNotice) {
        _idleRenderer.ForceRedraw();
        _lastNotice = std::move(notice);
    }
    if (_screenshot && world.time().realtimeSinceStartup >= _screenshot->afterSeconds) {
        _idleRenderer.ForceRedraw();
    }
}

bool SdlApp::Frame(World& world) {
    const Uint64 frameStart = SDL_GetPerformanceCounter();
    _input->PollEvents();
    if (_platform.QuitRequested()) {
        return false;
    }
    const Uint64 now = SDL_GetPerformanceCounter();
    const double realDt =
        static_cast<double>(now - _last) / static_cast<double>(SDL_GetPerformanceFrequency());
    _last = now;
    if (_skipStillFrames) {
        NoteOutsideChanges(world);
    }
    if (_steppedFrameSeconds) {
        world.Step(*_steppedFrameSeconds);
    } else {
        // A stall (a dragged window, a breakpoint, a hidden browser tab) must not become one
        // huge game step.
        world.Step(std::min(realDt, Time::MAXIMUM_DELTA_TIME), realDt);
    }
#ifdef __EMSCRIPTEN__
    if (_webAudio) {
        _webAudio->Feed();
    }
#endif
    if (!_skipStillFrames || _idleRenderer.Drew()) {
        Show(world);
    }
    if (!_steppedFrameSeconds) {
        Pace(frameStart);
    }
    return !_platform.QuitRequested();
}

void SdlApp::Show(const World& world) {
    if (const std::optional<std::string> notice = _platform.Notice()) {
        _renderer.DrawNotice(*notice);
    }
    if (_frameDrawn) {
        _frameDrawn();
    }
    if (_screenshot && world.time().realtimeSinceStartup >= _screenshot->afterSeconds) {
        _exitCode = TakeScreenshot() ? 0 : 1;
        _screenshot.reset();
        _platform.Quit();
    }
    SDL_RenderPresent(_platform.Renderer());
}

int SdlApp::End(World& world) {
    if (_skipStillFrames) {
        SDL_DelEventWatch(&SdlApp::WatchEvent, this);
    }
    world.renderer = nullptr;
    _input.reset();
    _audio.reset();
#ifdef __EMSCRIPTEN__
    _webAudio.reset();
#endif
    return _exitCode;
}

int SdlApp::Run(World& world) {
    Begin(world);
    while (Frame(world)) {
    }
    return End(world);
}

}  // namespace kolbrisk::engine
