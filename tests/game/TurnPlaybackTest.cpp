// How long the player waits for a turn: a tap on the board during a cascade shows the settled
// board at once, and "Fast animations" plays every turn at three times the speed, handing the
// board back as its last fall lands; neither changes what the turn does.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "game/Barrier.h"
#include "game/BarrierPoints.h"
#include "game/ComboIndicator.h"
#include "game/GameController.h"
#include "game/GameSaveFileManager.h"
#include "game/ScoreController.h"
#include "rules/AnimationSpeed.h"
#include "rules/Grid.h"
#include "rules/MoveController.h"
#include "shell/PrefsManager.h"
#include "support/BoardFixture.h"
#include "support/GameScreenFixture.h"

namespace kolbrisk::game {
namespace {

using test::GameScreenFixture;

// The swap of (2, 0) and (2, 1) makes a line of 1s and a line of 5s; the second merge raises
// the advance number, and the advance takes the 1s and 2s away: a move of about seven seconds.
const std::vector<std::string> CASCADE{"......", ".....4", "......", "......", "......",
                                       "2.....", "2.1...", "551.2.", "115.3."};

struct Shown {
    std::string board;
    int score = 0;
    bool barrierUp = false;
    int filledPoints = 0;
    size_t moves = 0;
};

Shown ShownOn(const GameScreenFixture& f) {
    return {f.s->grid->GetTileArray().DumpAsString(), f.s->scoreController->ShownScore(),
            f.s->barrier->Up(), f.s->barrierPoints->ShownFilled(),
            f.s->gameController->TurnsData().size()};
}

struct Screen {
    GameScreenFixture f;
    explicit Screen(bool fast = false) {
        shell::PrefsManager(f.root.h.prefs).SetFastAnimations(fast);
        f.Show();
        f.root.StepSeconds(2.1);  // the header and the combo row are in
        f.s->gameController->StartNewGame(7);  // the same next tiles on every screen
        f.StepUntilWaiting();
        test::LayGame(*f.s->gameController, CASCADE, 0, 40);
        f.root.h.Step(1);
    }
    // Seconds from the release of the cascade's swap until the board takes a move again.
    double PlayTheCascade() {
        f.Drag(2, 0, 2, 1);
        const double start = f.root.h.world.time().time;
        f.StepUntilWaiting();
        return f.root.h.world.time().time - start;
    }
};

TEST(TurnPlaybackTest, ATapOnTheBoardDuringACascadeShowsTheSettledBoardAtOnce) {
    Shown settled;
    {
        Screen played;  // one world at a time on a thread
        ASSERT_GT(played.PlayTheCascade(), 5);
        settled = ShownOn(played.f);
    }

    for (const double after : {0.1, 0.6, 2.0, 4.5}) {
        const std::string where = "tap " + std::to_string(after) + " s after the drop";
        Screen tapped;
        tapped.f.Drag(2, 0, 2, 1);
        tapped.f.root.StepSeconds(after);
        ASSERT_FALSE(tapped.f.WaitingForMove()) << where;
        const engine::Vec2 onBoard = tapped.f.WorldOf(0, 6);
        tapped.f.root.h.PressAt(onBoard);
        tapped.f.root.h.Step(1);
        tapped.f.root.h.ReleaseAt(onBoard);
        tapped.f.root.h.Step(1);
        EXPECT_TRUE(tapped.f.WaitingForMove()) << where;
        const Shown shown = ShownOn(tapped.f);
        EXPECT_EQ(shown.board, settled.board) << where;
        EXPECT_EQ(shown.score, settled.score) << where;
        EXPECT_EQ(shown.barrierUp, settled.barrierUp) << where;
        EXPECT_EQ(shown.filledPoints, settled.filledPoints) << where;
        EXPECT_EQ(shown.moves, 1u) << where;
        // The next turn has opened and is saved, as after a turn shown to its end.
        const auto saved = tapped.f.s->gameController->SaveFileManager().Load();
        ASSERT_TRUE(saved) << where;
        EXPECT_EQ(saved->TurnsData.size(), 1u) << where;
        // Nothing of the skipped turn plays on into the next one.
        tapped.f.root.StepSeconds(8);
        EXPECT_EQ(ShownOn(tapped.f).board, settled.board) << where;
    }
}

TEST(TurnPlaybackTest, FastAnimationsPlayTheTurnInAThirdOfTheTimeAndSurviveTheGameOver) {
    double normalSeconds = 0;
    Shown normalShown;
    {
        Screen normal;  // one world at a time on a thread
        EXPECT_EQ(normal.f.s->animationSpeed->speed, 1.0f);
        normalSeconds = normal.PlayTheCascade();
        normalShown = ShownOn(normal.f);
    }
    Screen fast(true);
    EXPECT_EQ(fast.f.s->animationSpeed->speed, rules::AnimationSpeed::FAST);
    const double fastSeconds = fast.PlayTheCascade();
    // The swap too, and the last count-up runs on under the next move.
    EXPECT_LE(fastSeconds, normalSeconds / 3);
    EXPECT_GT(fastSeconds, normalSeconds / 5);
    EXPECT_EQ(ShownOn(fast.f).board, normalShown.board);
    fast.f.root.StepSeconds(1);
    EXPECT_EQ(ShownOn(fast.f).score, normalShown.score);

    fast.f.s->gameController->GameOver();
    EXPECT_EQ(fast.f.s->animationSpeed->speed, rules::AnimationSpeed::FAST);
}

// The swap of (3, 0) and (4, 0) merges nothing; the waiting 1 then drops onto the two 1s of
// column 0, and that line's 3 points are the turn's last, after its last fall.
const std::vector<std::string> LAST_SCORE_AFTER_THE_DROP{
    "......", "1.....", "......", "......", "......", "......", "......", "1.....", "12345."};

TEST(TurnPlaybackTest, WithFastAnimationsTheBoardTakesAMoveWhileItsLastScoreStillCounts) {
    for (const bool fast : {false, true}) {
        SCOPED_TRACE(fast ? "fast" : "normal");
        Screen screen(fast);
        GameScreenFixture& f = screen.f;
        test::LayGame(*f.s->gameController, LAST_SCORE_AFTER_THE_DROP, 0, 40);
        f.root.h.Step(1);
        f.Drag(3, 0, 4, 0);
        f.StepUntilWaiting();
        const int coreScore = f.s->gameController->Core().Score();
        ASSERT_EQ(coreScore, 43);
        EXPECT_EQ(ShownOn(f).board, f.s->grid->GetTileArray().DumpAsString());
        // Normal speed keeps the turn to its end, the score counted up before the board opens.
        EXPECT_EQ(f.s->scoreController->CountingUnderMove(), fast);
        EXPECT_EQ(f.s->scoreController->ShownScore() < coreScore, fast);

        // A move at once is taken; the count-up under it reaches its score first.
        f.s->moveController->Swap(f.s->grid->GetTileAtCell(1), f.s->grid->GetTileAtCell(2));
        f.root.h.Step(1);
        EXPECT_EQ(f.s->gameController->TurnsData().size(), 2u);
        EXPECT_EQ(f.s->scoreController->ShownScore(), coreScore);
        f.StepUntilWaiting();
        f.root.StepSeconds(1);
        EXPECT_EQ(f.s->scoreController->ShownScore(), f.s->gameController->Core().Score());
    }
}

// The swap of (2, 0) and (3, 0) lines up three 1s; the 2s above fall beside the raised 2, and
// that line merges in a second round: 3 points after the first round, 18 for the sequence.
const std::vector<std::string> TWO_ROUNDS{"......", "......", "......", "......", "......",
                                          "......", "......", "22....", "1131.."};

TEST(TurnPlaybackTest, TheScoreRisesRoundByRoundBeforeTheSequenceShowsItsCombo) {
    Screen screen;
    GameScreenFixture& f = screen.f;
    test::LayGame(*f.s->gameController, TWO_ROUNDS, 0, 40);
    f.root.h.Step(1);
    f.Drag(2, 0, 3, 0);
    int shownBeforeCombo = 0;
    for (int frame = 0; frame < 600 && !f.s->comboIndicator->visible; ++frame) {
        shownBeforeCombo = std::max(shownBeforeCombo, f.s->scoreController->ShownScore());
        f.root.h.Step(1);
    }
    ASSERT_TRUE(f.s->comboIndicator->visible);
    EXPECT_EQ(shownBeforeCombo, 43) << "the first round's 3 points, counted while the 2s fell";
    f.StepUntilWaiting();
    EXPECT_EQ(f.s->scoreController->ShownScore(), 58);
}

}  // namespace
}  // namespace kolbrisk::game
