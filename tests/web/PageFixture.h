// What the browser tests share: the web build's page served by the real services program from
// loopback, headless chromium on it, and the ways to read what the page did (its first frame,
// its file system, its bytes, what the services stored) and to play it where the headless twin
// of the app says the buttons and tiles are.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "DevToolsClient.h"
#include "HeadlessTwin.h"
#include "ServicesFixture.h"
#include "core/GameSave.h"
#include "engine/Math.h"
#include "support/TempFolder.h"

namespace kolbrisk::test {

inline const std::filesystem::path PAGE = KOLBRISK_WEB_PAGE;
inline constexpr const char* SAVE_FILE = "/kolbrisk/gamesave.json";

// A saved game with its time zeroed: play time is the one thing a real-time run and the fast
// headless one book differently.
std::optional<core::GameSave> WithoutTime(const std::optional<std::string>& text);

struct Canvas {
    double left = 0, top = 0, cssWidth = 0, cssHeight = 0;
    int width = 0, height = 0;

    // A screen point of the game (pixels, origin lower left) in the page's CSS pixels.
    std::pair<double, double> OnPage(engine::Vec2 screen) const {
        return {left + screen.x * cssWidth / width, top + (height - screen.y) * cssHeight / height};
    }
};

// A saved game to plant in the browser and what the same game's save holds after each of the
// next two moves, played headless.
struct SavedGame {
    std::string planted;
    int moves = 0;  // already in `planted`
    core::TurnData next[2];
    std::optional<core::GameSave> after[2];
};
SavedGame MakeSavedGame();

class PageFixture : public ::testing::Test {
protected:
    // Roomier than any phone-shaped canvas the page may choose.
    static constexpr int VIEW_WIDTH = 540;
    static constexpr int VIEW_HEIGHT = 1000;

    void SetUp() override;
    void TearDown() override;

    // A fresh browser with its own profile (a new player), in `profile` under the test's folder,
    // with chromium's `flags`.
    void NewBrowser(const std::string& profile, const std::vector<std::string>& flags = {});
    // Opens the page, or reloads it, and waits until the game has drawn its first frame; the
    // time from the start of the page's load to that frame, in milliseconds.
    double LoadUntilFirstFrame(bool reload, bool bypassCaches = true);
    Canvas ReadCanvas();
    // A page element's box in CSS pixels: left, top, right, bottom.
    std::optional<std::array<double, 4>> Box(const std::string& id);
    std::optional<std::string> ReadFile(const std::string& path);
    // The number of moves in the page's save file; -1 without one.
    int MovesSaved();
    // Completed syncs of the page's storage to IndexedDB since it was loaded.
    double Syncs();
    // The page's save file and preferences, copied into the twin's data folder: both decide
    // what the app shows (the best score, for one, allows adverts).
    void MirrorPlayerFiles(const TempFolder& twinData);
    // Writes a file into the page's storage and syncs it to IndexedDB.
    void PlantFile(const std::string& path, const std::string& text);
    // Presses Play where the twin shows it (with a finger when `touch`), after a screenshot of
    // the menu named `menuShot`, and waits as long as the twin takes to be ready for a move,
    // plus the browser's slack.
    void PressPlay(HeadlessTwin& twin, const std::string& menuShot, bool touch = false);
    void Drag(engine::Vec2 from, engine::Vec2 to, bool touch = false);
    void Shot(const std::string& stage);
    // How many usage events the services have stored whose query contains `fragment`.
    int64_t StoredEvents(const std::string& fragment) const;
    // What went over the wire, headers and compression included, as the page saw it: its own
    // requests since it was loaded.
    double PageTransferredBytes();
    // The same for the page's service worker since it started (0 without one): its fetches are
    // not the page's.
    double WorkerTransferredBytes();

    TempFolder folder;
    // The twin's own services, with the page's location answer.
    Services twinServices;
    std::filesystem::path shots;
    std::string shotsTaken;
    std::optional<ServicesProgram> services;
    std::optional<DevToolsClient> browser;
    Canvas canvas;
};

}  // namespace kolbrisk::test
