// Restarting or leaving the game screen while a move still plays out: the rest of its show is
// dropped, so a restarted game is exactly the game of its seed, and a resumed one is the turn
// after the move, which was kept as it was played. Every step goes through the real menu taps on
// the shown game screen.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/Button.h"
#include "engine/Node.h"
#include "game/Barrier.h"
#include "game/BarrierPoints.h"
#include "game/GameController.h"
#include "game/GameSaveFileManager.h"
#include "game/MenuDialog.h"
#include "game/RestartDialog.h"
#include "game/ScoreController.h"
#include "game/TopHeader.h"
#include "rules/Grid.h"
#include "scenes/HeadlessGame.h"
#include "shell/ScenesManager.h"
#include "support/BoardFixture.h"
#include "support/GameScreenFixture.h"
#include "support/TempFolder.h"

namespace kolbrisk::game {
namespace {

using test::GameScreenFixture;

// The swap of (2, 0) and (2, 1) makes a line of 1s and a line of 5s; the second merge raises
// the advance number, and the advance takes the 1s and 2s away: a move of about seven seconds.
const std::vector<std::string> CASCADE{"......", ".....4", "......", "......", "......",
                                       "2.....", "2.1...", "551.2.", "115.3."};

// What a game's outcome depends on, as far as the screen shows it.
struct GameState {
    int32_t seed = 0;
    std::string tiles;  // board and next tiles
    int64_t randomState = 0;
    int score = 0;
    size_t moves = 0;
    bool barrierUp = false;
    int barriers = 0;
    int filledPoints = 0;
    int checkScore = 0;
    int checkMaximum = 0;
};

GameState StateOf(const scenes::GameScene& s) {
    return {s.gameController->Seed(),
            s.grid->GetTileArray().DumpAsString(),
            s.gameController->Core().RandomState(),
            s.scoreController->ShownScore(),
            s.gameController->TurnsData().size(),
            s.barrier->Up(),
            s.gameController->Core().Barriers(),
            s.barrierPoints->ShownFilled(),
            s.gameController->Core().CheckScore(),
            s.gameController->Core().CheckMax()};
}

void ExpectSame(const GameState& actual, const GameState& expected, const std::string& where) {
    EXPECT_EQ(actual.seed, expected.seed) << where;
    EXPECT_EQ(actual.tiles, expected.tiles) << where;
    EXPECT_EQ(actual.randomState, expected.randomState) << where;
    EXPECT_EQ(actual.score, expected.score) << where;
    EXPECT_EQ(actual.moves, expected.moves) << where;
    EXPECT_EQ(actual.barrierUp, expected.barrierUp) << where;
    EXPECT_EQ(actual.barriers, expected.barriers) << where;
    EXPECT_EQ(actual.filledPoints, expected.filledPoints) << where;
    EXPECT_EQ(actual.checkScore, expected.checkScore) << where;
    EXPECT_EQ(actual.checkMaximum, expected.checkMaximum) << where;
}

engine::Button& ButtonAt(engine::Node& node, const char* path) {
    return *node.FindChild(path)->GetComponent<engine::Button>();
}

struct Screen {
    GameScreenFixture f;

    explicit Screen(const test::ScreenSetup& setup = {}) : f(setup) {
        f.Show();
        f.root.StepSeconds(2.1);  // the header and the combo row are in
    }
    scenes::GameScene& s() { return *f.s; }

    // Lays the cascade as the turn's saved board and returns the game as it stands.
    GameState SaveTheCascade() {
        test::LayGame(*s().gameController, CASCADE, 0, 40);  // a game with a score is saved
        f.root.h.Step(1);
        s().gameController->SaveGame();
        return StateOf(s());
    }
    // Lays the cascade, plays its swap and steps `seconds` past the release.
    void DropAndWait(double seconds) {
        f.Lay(CASCADE);
        f.Drag(2, 0, 2, 1);
        f.root.StepSeconds(seconds);
    }
    // Menu, then restart, then confirm, each tapped once its dialog has slid in.
    void RestartThroughTheMenu() {
        f.Tap(ButtonAt(s().topHeader->node(), "MenuButton"));
        f.root.StepSeconds(0.5);
        ASSERT_TRUE(s().menuDialog->visible);
        f.Tap(*s().menuDialog->restartButton);
        f.root.StepSeconds(0.5);
        ASSERT_TRUE(s().restartDialog->visible);
        f.Tap(ButtonAt(s().restartDialog->node(), "Card/ConfirmButton"));
        f.root.StepUntil([this] { return !s().restartDialog->visible; });
    }
    void ExitThroughTheMenu() {
        f.Tap(ButtonAt(s().topHeader->node(), "MenuButton"));
        f.root.StepSeconds(0.5);
        ASSERT_TRUE(s().menuDialog->visible);
        f.Tap(ButtonAt(s().menuDialog->node(), "Card/ExitButton"));
        f.root.StepUntil([this] {
            return !f.root.scenesManager.Blocked() &&
                   !f.root.scenesManager.IsLoaded(shell::SceneName::Game);
        });
        f.s = nullptr;  // gone with its scene; the next opening builds it anew
    }
};

// The new game must be the one its seed gives, whatever the old move was doing: the old
// routine neither plays on beside it nor touches a tile the restart cleared away.
TEST(LeavingDuringAMoveTest, RestartMidMoveStartsExactlyTheGameOfTheNewSeed) {
    // Every tenth of a second of the move: the new game then starts during the swap, a glow, a
    // merge's slide, the advance or a fall.
    for (int tenths = 1; tenths <= 55; ++tenths) {
        const double after = tenths / 10.0;
        const std::string where = "restart " + std::to_string(after) + " s after the drop";
        GameState restarted;
        {
            Screen screen;
            screen.DropAndWait(after);
            ASSERT_FALSE(screen.f.WaitingForMove()) << where;
            screen.RestartThroughTheMenu();
            // Long enough for any move of the old game to have ended.
            screen.f.root.StepSeconds(6);
            EXPECT_TRUE(screen.f.WaitingForMove()) << where;
            EXPECT_EQ(screen.s().gameController->Turn(), 1) << where;
            restarted = StateOf(screen.s());
        }
        EXPECT_EQ(restarted.moves, 0u) << where;
        EXPECT_EQ(restarted.score, 0) << where;

        scenes::HeadlessGame fresh;
        fresh.NewGame(restarted.seed);
        ExpectSame(restarted, StateOf(fresh.scene()), where);
    }
}

// The game at the next turn's start, as the core has it once the move is played; the play time
// is not part of it.
core::GameSave NextTurnStart(const scenes::GameScene& s) {
    core::GameSave save = s.gameController->Core().Save();
    save.TimeSeconds = 0;
    return save;
}

// The move is kept the moment it is played, so leaving while it is shown brings back the settled
// board after it. The late moments are those where the move would have ended while the screen
// hid.
TEST(LeavingDuringAMoveTest, ExitMidMoveResumesTheTurnAfterTheMove) {
    for (const double after : {0.2, 0.6, 1.5, 3.0, 5.0, 5.5, 6.0, 6.3}) {
        const std::string where = "exit " + std::to_string(after) + " s after the drop";
        Screen screen;
        const GameState before = screen.SaveTheCascade();
        const std::string save = *screen.f.root.h.storage.Read(GameSaveFileManager::FILE_NAME);

        screen.f.Drag(2, 0, 2, 1);
        const core::GameSave settled = NextTurnStart(screen.s());
        const std::string kept = *screen.f.root.h.storage.Read(GameSaveFileManager::FILE_NAME);
        EXPECT_NE(kept, save) << "the move is not kept as it is played";
        screen.f.root.StepSeconds(after);
        ASSERT_FALSE(screen.f.WaitingForMove()) << where;
        screen.ExitThroughTheMenu();
        EXPECT_EQ(screen.f.root.h.storage.Read(GameSaveFileManager::FILE_NAME), kept) << where;

        screen.f.Show();
        screen.f.StepUntilWaiting();
        EXPECT_EQ(NextTurnStart(screen.s()), settled) << where;
        const GameState resumed = StateOf(screen.s());
        EXPECT_EQ(resumed.moves, before.moves + 1) << where;
        EXPECT_GT(resumed.score, before.score) << where << ": the cascade scores";
    }
}

// Quitting ends the world in the middle of the move; the next start of the app resumes the turn
// after it.
TEST(LeavingDuringAMoveTest, QuitMidMoveResumesTheTurnAfterTheMoveOnTheNextStart) {
    for (const double after : {0.4, 1.5, 6.0}) {
        const std::string where = "quit " + std::to_string(after) + " s after the drop";
        const test::TempFolder data;
        test::ScreenSetup setup;
        setup.dataFolder = data.Path();
        core::GameSave settled;
        {
            Screen screen(setup);
            screen.SaveTheCascade();
            screen.f.Drag(2, 0, 2, 1);
            settled = NextTurnStart(screen.s());
            screen.f.root.StepSeconds(after);
            ASSERT_FALSE(screen.f.WaitingForMove()) << where;
        }

        Screen next(setup);
        next.f.StepUntilWaiting();
        EXPECT_EQ(NextTurnStart(next.s()), settled) << where;
    }
}

}  // namespace
}  // namespace kolbrisk::game
