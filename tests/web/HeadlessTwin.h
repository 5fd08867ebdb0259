// The app without a window at the browser's screen size. The game's layout depends on nothing
// but the screen size, so this twin says where the page's canvas shows the Play button and the
// tiles, and how long the game takes to get there. It runs at the page's pace, in real time.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "engine/Http.h"
#include "engine/Math.h"
#include "engine/headless/Harness.h"
#include "scenes/Replay.h"

namespace kolbrisk::test {

class HeadlessTwin {
public:
    // `dataFolder` holds the player's files the app starts with; empty is a fresh player. The
    // twin talks to the services at `services` (its own, so that the page's services see only
    // the page), whose location answer decides whether the menu asks for consent. With `watch`
    // it opens that game in the replay screen, as the page's watch link does.
    HeadlessTwin(int width, int height, const std::string& services,
                 std::filesystem::path dataFolder = {},
                 std::optional<scenes::ReplayInput> watch = std::nullopt);

    // The Play button's centre (screen pixels, origin lower left) once the menu has settled.
    engine::Vec2 PlayButton();
    // The centre of the menu node `name` as it is now, and a tap on it followed by `settle`
    // seconds of the menu's animations (call PlayButton first: the menu has settled then).
    engine::Vec2 MenuPoint(const char* name);
    void TapMenu(const char* name, double settle);
    // Presses Play and waits until the game waits for the first move (the tutorial's for a
    // fresh player); the game time that took, in seconds.
    double PressPlay();
    // The tutorial's shown move: the tile to drag and the one to drop it on.
    std::pair<engine::Vec2, engine::Vec2> TutorialMove();
    // The centre of the replay screen's button `name` once that screen is shown.
    engine::Vec2 ReplayButton(const char* name);
    // The centre of the tile in the cell `index` (x + y × width).
    engine::Vec2 Cell(int index);
    // The board's outline with the rows of next tiles above it, from the cells' places (screen
    // pixels, origin lower left): lower left and upper right corner.
    std::pair<engine::Vec2, engine::Vec2> Board();

private:
    // Steps frames paced to the wall clock until `done`, at most `seconds`; whether it came.
    bool StepInRealTime(const std::function<bool()>& done, double seconds);
    void StepUntil(const std::function<bool()>& done, double seconds, const char* what);
    bool WaitingForMove();

    std::unique_ptr<engine::Http> _http;  // declared first: outlives the world that uses it
    engine::Harness _h;
};

}  // namespace kolbrisk::test
