// Store screenshots from a game being played: at the 20th, 37th and 50th turn start, and 35
// frames after an advance once more than 20 turns have started. Nothing calls its hooks, so it
// stays idle unless wired in for development.
#pragma once

#include <functional>
#include <string>

#include "engine/Component.h"

namespace kolbrisk::solver {

class ScreenshotsCreator : public engine::Component {
public:
    // The scene node it sits on, by which it is found.
    static constexpr const char* NODE = "ScreenshotsCreator";
    static ScreenshotsCreator* Find();

    std::string folder = "Screenshots/store";
    // Writes the screen to a PNG file at the path; the platform's screen capture.
    std::function<void(const std::string& path)> capture;

    // Hooks: a turn has started; an advance has happened.
    void OnNewTurn();
    void OnAdvance();

    void Update() override;

    // "{folder}/{width}x{height}_screenshot_{number}.png"
    std::string ScreenshotPath(int number) const;
    int TurnStarts() const { return _turnStarts; }
    int Screenshots() const { return _screenshots; }

private:
    void Save();

    int _turnStarts = 0;
    int _screenshots = 0;
    int _framesToAdvanceShot = 0;  // frames left until the shot after an advance, 0 for none
};

}  // namespace kolbrisk::solver
