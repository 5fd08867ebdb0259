// Window, renderer and the device requests on SDL.
#include "engine/sdl/SdlPlatform.h"

#include <SDL.h>

#include <stdexcept>

#include "engine/Log.h"
#ifdef __EMSCRIPTEN__
#include "engine/web/BrowserBack.h"
#include "engine/web/BrowserShare.h"
#include "engine/web/BrowserTab.h"
#include "engine/web/BrowserVibration.h"
#endif

namespace kolbrisk::engine {

namespace {

// The density a desktop pixel is taken to have when the display does not say: the baseline of
// phone densities, scaled by the window's pixels per point.
constexpr float BASELINE_DPI = 160;

std::runtime_error SdlFailure(const std::string& what) {
    return std::runtime_error(what + ": " + SDL_GetError());
}

}  // namespace

SdlPlatform::SdlPlatform(const Options& options) {
    // The software renderer draws into the window's own surface; without this SDL may wrap that
    // surface in an OpenGL texture, loading a GL driver only to copy each frame through it.
    SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_DEFAULT);
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        throw SdlFailure("Cannot start SDL video");
    }
    _window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED,
                               SDL_WINDOWPOS_CENTERED, options.width, options.height,
                               SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!_window) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        throw SdlFailure("Cannot open the window");
    }
    _renderer =
        SDL_CreateRenderer(_window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (!_renderer) {
        _renderer = SDL_CreateRenderer(_window, -1, SDL_RENDERER_SOFTWARE);
    }
    if (!_renderer) {
        SDL_DestroyWindow(_window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        throw SdlFailure("Cannot create a renderer");
    }
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(_renderer, &info);
    _accelerated = (info.flags & SDL_RENDERER_ACCELERATED) != 0;
}

SdlPlatform::~SdlPlatform() {
    SDL_DestroyRenderer(_renderer);
    SDL_DestroyWindow(_window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

int SdlPlatform::ScreenWidth() const {
    int w = 0;
    SDL_GetRendererOutputSize(_renderer, &w, nullptr);
    return w;
}

int SdlPlatform::ScreenHeight() const {
    int h = 0;
    SDL_GetRendererOutputSize(_renderer, nullptr, &h);
    return h;
}

float SdlPlatform::Dpi() const {
    float dpi = 0;
    const int display = SDL_GetWindowDisplayIndex(_window);
    if (display >= 0 && SDL_GetDisplayDPI(display, &dpi, nullptr, nullptr) == 0 && dpi > 0) {
        return dpi;
    }
    int points = 0;
    SDL_GetWindowSize(_window, &points, nullptr);
    return points > 0 ? BASELINE_DPI * static_cast<float>(ScreenWidth()) / points : BASELINE_DPI;
}

void SdlPlatform::OpenUrl(const std::string& url) {
#ifdef __EMSCRIPTEN__
    BrowserTab::Open(url);
#else
    if (SDL_OpenURL(url.c_str()) != 0) {
        Log("Cannot open " + url + ": " + SDL_GetError());
    }
#endif
}

void SdlPlatform::ShowNotice(const char* notice) {
    _notice = notice;
    _noticeUntil = SDL_GetTicks64() + NOTICE_MILLISECONDS;
}

#ifdef __EMSCRIPTEN__
void SdlPlatform::Vibrate(int milliseconds) {
    BrowserVibration::Vibrate(milliseconds);
}

// Told every frame; the page hears only of a change.
void SdlPlatform::SetBackTrapped(bool trapped) {
    if (trapped != BackTrapped()) {
        Platform::SetBackTrapped(trapped);
        BrowserBack::SetTrapped(trapped);
    }
}

void SdlPlatform::Share(const std::string& subject, const std::string& text,
                        std::function<void(bool)> done) {
    // The share sheet speaks for itself; only the clipboard needs a word on screen.
    BrowserShare::Share(subject, text,
                        [this, done = std::move(done)](bool shared, const std::string& how) {
                            if (how == "clipboard") {
                                ShowNotice(shared ? SHARED_NOTICE : SHARE_FAILED_NOTICE);
                            } else if (!shared) {
                                ShowNotice(SHARE_SHEET_FAILED_NOTICE);
                            }
                            if (done) {
                                done(shared);
                            }
                        });
}
#else
void SdlPlatform::Share(const std::string& subject, const std::string& text,
                        std::function<void(bool)> done) {
    const bool copied = SDL_SetClipboardText((subject + "\n" + text).c_str()) == 0;
    if (!copied) {
        Log(std::string("Cannot copy to the clipboard: ") + SDL_GetError());
    }
    ShowNotice(copied ? SHARED_NOTICE : SHARE_FAILED_NOTICE);
    if (done) {
        done(copied);
    }
}
#endif

}  // namespace kolbrisk::engine

namespace kolbrisk::engine {

std::optional<std::string> SdlPlatform::Notice() const {
    if (_notice.empty() || SDL_GetTicks64() >= _noticeUntil) {
        return std::nullopt;
    }
    return _notice;
}

}  // namespace kolbrisk::engine
