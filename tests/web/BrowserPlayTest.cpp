// The web build's page in headless chromium, served by the real services program from loopback:
// a fresh player's first tutorial move played with the mouse, with WebGL and without it, a game
// saved to the browser's storage that resumes where it was after a reload, and a move kept
// through a reload that comes while its turn may still be shown. Where to press comes from the
// headless twin of the app at the canvas's size; what the page did is read from its file system,
// from what the services received, and from screenshots kept for a person to look at.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <iostream>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "PageFixture.h"

namespace kolbrisk::test {
namespace {

using Seconds = DevToolsClient::Seconds;

class BrowserPlayTest : public PageFixture {
protected:
    // Loads the page as a fresh player and plays the tutorial's first move with the mouse, until
    // the services have its report; screenshots of the menu, the tutorial and after the move.
    void PlayTheTutorialsFirstMove();
};

void BrowserPlayTest::PlayTheTutorialsFirstMove() {
    const double firstFrameMs = LoadUntilFirstFrame(false);
    RecordProperty("first_frame_ms", std::to_string(firstFrameMs));
    std::cout << "time to first frame: " << firstFrameMs << " ms\n";
    ASSERT_GT(canvas.height, canvas.width) << "the canvas is not phone-shaped (portrait)";

    TempFolder twinData;
    MirrorPlayerFiles(twinData);
    HeadlessTwin twin(canvas.width, canvas.height, twinServices.BaseUrl(), twinData.Path());
    PressPlay(twin, "menu");
    Shot("tutorial");
    const auto [from, to] = twin.TutorialMove();
    const std::string swapped = "n=tutorial_swapped&p1=turn&pv1=1";
    ASSERT_EQ(StoredEvents(swapped), 0);
    Drag(from, to);
    // The game reports each tutorial swap it accepts to the statistics service.
    browser->WaitUntil([&] { return StoredEvents(swapped) == 1; }, Seconds(30),
                       "the services to receive the tutorial's first swap");
    browser->Idle(Seconds(1));
    Shot("after-move");
}

TEST_F(BrowserPlayTest, AFreshPlayerPlaysTheTutorialsFirstMove) {
    PlayTheTutorialsFirstMove();
    if (HasFatalFailure()) {
        return;
    }
    // The tutorial's moves are no game to resume.
    EXPECT_FALSE(ReadFile(SAVE_FILE)) << *ReadFile(SAVE_FILE);
}

// A browser without WebGL gets SDL's software renderer, which draws with SDL's general blitter
// now that the specialised ones are left out of the page: the game still shows and plays.
TEST_F(BrowserPlayTest, WithoutWebGLTheSoftwareRendererPlaysTheTutorialsFirstMove) {
    NewBrowser("no-webgl", {"--disable-webgl"});
    browser->Navigate("about:blank");
    ASSERT_EQ(browser->Evaluate("!!document.createElement('canvas').getContext('webgl')"), false)
        << "the browser still offers WebGL, so this proves nothing";
    PlayTheTutorialsFirstMove();
}

TEST_F(BrowserPlayTest, AGameSavedInTheBrowserResumesWhereItWasAfterAReload) {
    const SavedGame saved = MakeSavedGame();
    ASSERT_TRUE(saved.after[0] && saved.after[1]);
    LoadUntilFirstFrame(false);
    PlantFile(SAVE_FILE, saved.planted);
    LoadUntilFirstFrame(true);
    ASSERT_EQ(ReadFile(SAVE_FILE), saved.planted) << "IndexedDB lost the planted save";

    // The move after the saved ones, played in the page, gives the same save as headless.
    TempFolder twinData;
    MirrorPlayerFiles(twinData);
    std::string written;
    {
        HeadlessTwin twin(canvas.width, canvas.height, twinServices.BaseUrl(), twinData.Path());
        PressPlay(twin, "menu-with-a-saved-game");
        Shot("resumed");
        const double syncs = Syncs();
        Drag(twin.Cell(saved.next[0].Tile1Idx), twin.Cell(saved.next[0].Tile2Idx));
        const std::function<bool()> moveSynced = [&] {
            return MovesSaved() == saved.moves + 1 && Syncs() > syncs;
        };
        browser->WaitUntil(moveSynced, Seconds(30),
                           "the move in the save file, synced to IndexedDB");
        written = ReadFile(SAVE_FILE).value_or("");
        EXPECT_EQ(WithoutTime(written), saved.after[0]) << written;
        browser->Idle(Seconds(1));
        Shot("after-move");
    }

    // After a reload the page reads back what it wrote, and the game carries on from it: the
    // next move again gives the headless save.
    LoadUntilFirstFrame(true);
    Shot("after-reload");
    ASSERT_EQ(ReadFile(SAVE_FILE), written) << "the save read back from IndexedDB differs";
    MirrorPlayerFiles(twinData);
    HeadlessTwin twin(canvas.width, canvas.height, twinServices.BaseUrl(), twinData.Path());
    PressPlay(twin, "menu-after-the-reload");
    Drag(twin.Cell(saved.next[1].Tile1Idx), twin.Cell(saved.next[1].Tile2Idx));
    const std::function<bool()> moveSaved = [&] { return MovesSaved() == saved.moves + 2; };
    browser->WaitUntil(moveSaved, Seconds(30), "the resumed game's next move in the save file");
    const std::optional<std::string> resumed = ReadFile(SAVE_FILE);
    EXPECT_EQ(WithoutTime(resumed), saved.after[1]) << resumed.value_or("");
    browser->Idle(Seconds(1));
    Shot("after-resumed-move");
}

// The player's records as the page's preferences hold them.
struct Records {
    int best = 0;
    int highest = 0;
};

// A move is kept the moment it is played: once the copy to IndexedDB that the move started has
// ended, a reload a tenth of a second, a second or three seconds after the move finds it and the
// records it raised.
TEST_F(BrowserPlayTest, AMoveAndItsRecordsAreKeptThroughAReloadSoonAfterIt) {
    const SavedGame saved = MakeSavedGame();
    ASSERT_TRUE(saved.after[0]);
    const auto readRecords = [this] {
        const nlohmann::json prefs =
            nlohmann::json::parse(ReadFile("/kolbrisk/prefs.json").value_or("{}"), nullptr, false);
        return Records{prefs.is_object() ? prefs.value("best_score", 0) : 0,
                       prefs.is_object() ? prefs.value("max_number", 0) : 0};
    };
    const auto settled = [this] {
        return browser->Evaluate("Module.kolbriskSyncs === Module.kolbriskSyncsStarted")
            .get<bool>();
    };
    LoadUntilFirstFrame(false);
    TempFolder twinData;
    std::optional<HeadlessTwin> twin;
    engine::Vec2 play, from, to;
    // Seconds from the tap on Play to the game taking a move: the twin's time, twice, with the
    // page's slack.
    double opening = 0;
    for (const double after : {0.1, 1.0, 3.0}) {
        const std::string round = std::to_string(after).substr(0, 3) + "s";
        SCOPED_TRACE("reload " + round + " after the move");
        // Records below the game's, so that the move raises them.
        nlohmann::json prefs =
            nlohmann::json::parse(ReadFile("/kolbrisk/prefs.json").value_or("{}"), nullptr, false);
        if (!prefs.is_object()) {
            prefs = nlohmann::json::object();
        }
        prefs["best_score"] = 1;
        prefs["max_number"] = 1;
        // Few enough starts that the rating prompt stays away from the menu.
        prefs["times_run"] = 1;
        PlantFile("/kolbrisk/prefs.json", prefs.dump());
        PlantFile(SAVE_FILE, saved.planted);
        LoadUntilFirstFrame(true);
        ASSERT_EQ(ReadFile(SAVE_FILE), saved.planted);

        // Every round opens the same saved game: the twin of the first says where to press and
        // how long the game takes to open, as PressPlay waits for it.
        if (!twin) {
            MirrorPlayerFiles(twinData);
            twin.emplace(canvas.width, canvas.height, twinServices.BaseUrl(), twinData.Path());
            play = twin->PlayButton();
        }
        const auto [x, y] = canvas.OnPage(play);
        // Past the menu's arrival (Play fully shown at 3.7 s): a tap during it only finishes it.
        browser->Idle(Seconds(4));
        Shot("menu-" + round);
        browser->Tap(x, y);
        if (opening == 0) {
            opening = 2 * twin->PressPlay() + 4;
            from = twin->Cell(saved.next[0].Tile1Idx);
            to = twin->Cell(saved.next[0].Tile2Idx);
        }
        browser->Idle(Seconds(opening));
        const double syncs = Syncs();
        Drag(from, to);
        const auto moved = std::chrono::steady_clock::now();
        browser->WaitUntil(
            [&] { return MovesSaved() == saved.moves + 1 && Syncs() > syncs && settled(); },
            Seconds(30), "the move's copy to IndexedDB to end");
        const Seconds waited = std::chrono::steady_clock::now() - moved;
        std::cout << "reload " << round << ": the copy had ended " << waited.count()
                  << " s after the move\n";
        if (waited.count() < after) {
            browser->Idle(Seconds(after) - waited);
        }
        Shot("before-reload-" + round);

        LoadUntilFirstFrame(true);
        const std::optional<std::string> kept = ReadFile(SAVE_FILE);
        EXPECT_EQ(WithoutTime(kept), saved.after[0]) << kept.value_or("no save");
        const Records records = readRecords();
        EXPECT_EQ(records.best, saved.after[0]->Score);
        int highest = 0;
        for (const core::TileSave& tile : saved.after[0]->Tiles) {
            highest = std::max(highest, tile.Number);
        }
        EXPECT_EQ(records.highest, highest);
    }
}

}  // namespace
}  // namespace kolbrisk::test
