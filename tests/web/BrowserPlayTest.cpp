// The web build's page in headless chromium, served by the real services program from loopback:
// a fresh player's first tutorial move played with the mouse, with WebGL and without it, and a
// game saved to the browser's storage that resumes where it was after a reload. Where to press comes from the headless twin
// of the app at the canvas's size; what the page did is read from its file system, from what the
// services received, and from screenshots kept for a person to look at.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <iostream>
#include <optional>
#include <string>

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

}  // namespace
}  // namespace kolbrisk::test
