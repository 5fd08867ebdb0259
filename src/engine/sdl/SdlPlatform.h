// The platform on a desktop (or phone) through SDL: a resizable portrait window with a renderer,
// screen size in drawable pixels, links through the system browser, and sharing by copying to
// the clipboard. In the browser build the window is the page's canvas, links open in a new tab,
// sharing uses the browser's share sheet or clipboard, and quitting is not the page's to do.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "engine/Platform.h"

struct SDL_Renderer;
struct SDL_Window;

namespace kolbrisk::engine {

class SdlPlatform : public Platform {
public:
    struct Options {
        int width = 480;  // window points
        int height = 854;
        std::string title = "Kolbrisk";
    };

    // Opens the window and its renderer (accelerated when there is one, else software); throws
    // std::runtime_error when there is no display to open.
    explicit SdlPlatform(const Options& options);
    SdlPlatform() : SdlPlatform(Options{}) {}
    ~SdlPlatform() override;
    SdlPlatform(const SdlPlatform&) = delete;
    SdlPlatform& operator=(const SdlPlatform&) = delete;

    // Drawable pixels, which a high-density display makes larger than the window's points.
    int ScreenWidth() const override;
    int ScreenHeight() const override;
    float Dpi() const override;

    void OpenUrl(const std::string& url) override;
    // Copies "subject\ntext" to the clipboard and puts up a short notice saying so; shared
    // when the clipboard took it.
#ifdef __EMSCRIPTEN__
    void Vibrate(int milliseconds) override;
    void SetBackTrapped(bool trapped) override;
#endif
    void Share(const std::string& subject, const std::string& text,
               std::function<void(bool)> done) override;
#ifdef __EMSCRIPTEN__
    // A page cannot close its own tab: the back key on the menu leaves the game running.
    void Quit() override {}
#endif
    // The notice to draw over this frame, or none once its time is up.
    std::optional<std::string> Notice() const;

    static constexpr const char* SHARED_NOTICE = "Score copied to the clipboard";
    static constexpr const char* SHARE_FAILED_NOTICE = "Could not copy to the clipboard";
    static constexpr const char* SHARE_SHEET_FAILED_NOTICE = "The score was not shared";
    static constexpr uint64_t NOTICE_MILLISECONDS = 2500;

    SDL_Window* Window() const {
        return _window;
    }
    SDL_Renderer* Renderer() const {
        return _renderer;
    }
    bool Accelerated() const {
        return _accelerated;
    }

private:
    SDL_Window* _window = nullptr;
    SDL_Renderer* _renderer = nullptr;
    bool _accelerated = false;
    void ShowNotice(const char* notice);
    std::string _notice;
    uint64_t _noticeUntil = 0;  // SDL ticks, milliseconds
};

}  // namespace kolbrisk::engine
