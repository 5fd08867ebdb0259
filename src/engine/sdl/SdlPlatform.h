// The platform on a desktop (or phone) through SDL: a resizable portrait window with a renderer,
// screen size in drawable pixels, links through the system browser, and sharing by copying to
// the clipboard.
#pragma once

#include <functional>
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
    // Copies "subject\ntext" to the clipboard; shared when the clipboard took it.
    void Share(const std::string& subject, const std::string& text,
               std::function<void(bool)> done) override;

    SDL_Window* Window() const { return _window; }
    SDL_Renderer* Renderer() const { return _renderer; }
    bool Accelerated() const { return _accelerated; }

private:
    SDL_Window* _window = nullptr;
    SDL_Renderer* _renderer = nullptr;
    bool _accelerated = false;
};

}  // namespace kolbrisk::engine
