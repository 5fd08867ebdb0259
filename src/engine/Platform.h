// What the game asks of the device: version, screen, safe area, frame rate, links, sharing,
// quitting and a general-purpose random source. The headless platform records requests so tests
// can read them; the SDL platform acts on them.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "engine/Math.h"

namespace kolbrisk::engine {

class Platform {
public:
    virtual ~Platform() = default;

    virtual std::string Version() const;
    // Screen size in pixels and pixel density in dots per inch.
    virtual int ScreenWidth() const = 0;
    virtual int ScreenHeight() const = 0;
    virtual float Dpi() const = 0;
    // The safe area in screen pixels (lower-left origin), the whole screen when none is set.
    virtual Rect SafeArea() const;

    virtual void SetTargetFrameRate(int fps) { _targetFrameRate = fps; }
    int TargetFrameRate() const { return _targetFrameRate; }

    virtual void OpenUrl(const std::string& url) = 0;
    // Hands a subject and text to the share facility; `done(shared)` is called when it is over.
    virtual void Share(const std::string& subject, const std::string& text,
                       std::function<void(bool)> done) = 0;
    virtual void Quit() { _quitRequested = true; }
    bool QuitRequested() const { return _quitRequested; }
    // A short buzz of the device, where it has a vibration motor and lets the game use it.
    virtual void Vibrate(int milliseconds) { (void)milliseconds; }

    // Whether the back gesture goes to the game (as its back key) or to the browser's history;
    // only a browser acts on it, as a phone's system back is always the game's.
    virtual void SetBackTrapped(bool trapped) { _backTrapped = trapped; }
    bool BackTrapped() const { return _backTrapped; }

    // A general-purpose random source, for values that are never replayed.
    std::mt19937& Random() { return _random; }
    // A non-negative integer below `bound` from the general-purpose source.
    int RandomBelow(int bound);

    // Overrides the safe area (screen pixels); for trying notched layouts.
    void SetSafeAreaOverride(Rect area) { _safeAreaOverride = area; }

protected:
    Platform();
    std::optional<Rect> _safeAreaOverride;

private:
    int _targetFrameRate = 60;
    bool _quitRequested = false;
    bool _backTrapped = false;
    std::mt19937 _random;
};

// The platform without a device: a fixed screen, and every request kept for inspection.
class HeadlessPlatform : public Platform {
public:
    HeadlessPlatform(int width = 480, int height = 854, float dpi = 160);

    int ScreenWidth() const override { return _width; }
    int ScreenHeight() const override { return _height; }
    float Dpi() const override { return _dpi; }
    void SetScreen(int width, int height) { _width = width, _height = height; }

    void OpenUrl(const std::string& url) override { openedUrls.push_back(url); }
    void Share(const std::string& subject, const std::string& text,
               std::function<void(bool)> done) override;

    std::vector<std::string> openedUrls;
    struct SharedItem {
        std::string subject;
        std::string text;
    };
    std::vector<SharedItem> shared;
    bool shareSucceeds = true;
    void Vibrate(int milliseconds) override { vibrations.push_back(milliseconds); }
    std::vector<int> vibrations;

private:
    int _width;
    int _height;
    float _dpi;
};

}  // namespace kolbrisk::engine
