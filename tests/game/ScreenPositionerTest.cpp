// The screen layout on a tall and a wide screen and inside a safe area, and the board's move to
// its game-over place and back.
#include "game/ScreenPositioner.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/Node.h"
#include "engine/RectTransform.h"
#include "game/BarrierPoints.h"
#include "game/TopHeader.h"
#include "game/TutorialController.h"
#include "rules/Grid.h"
#include "scores/GameOverPanel.h"
#include "support/GameScreenFixture.h"

namespace kolbrisk::game {
namespace {

using engine::Rect;
using engine::Vec2;
using test::GameScreenFixture;
using test::ScreenSetup;

constexpr float EPS = 1e-4f;

struct LayoutCase {
    const char* name;
    ScreenSetup setup;
    float gridScale;
    float topHeaderRatio;
    Rect gridRect;  // world units
};

// World height 10 (the camera's half-height is 5); the board is 6 × 9.5 cells.
const LayoutCase LAYOUTS[] = {
    // 9:20: the width limits the board to 0.95 × 4.5 / 6 per cell; the room left is shared
    // evenly above and below.
    {"Tall", {1080, 2400}, 0.7125f, 0.1615625f, {-2.1375f, -3.384375f, 4.275f, 6.76875f}},
    // Square: the height limits it, and the header beside the board would leave it smaller. The
    // header (150 of the canvas's 1440) and a fifth of it take 1/8 of the height, a twentieth
    // stays below: the board gets 0.825 × 10 / 9.5 per cell.
    {"Square", {1200, 1200}, 0.8684211f, 0.125f, {-2.6052632f, -4.5f, 5.2105263f, 8.25f}},
    // A notch at the top and a bar at the bottom: everything moves inside (0.1 to 0.95 of the
    // height), and the header's share is the even one again.
    {"SafeArea",
     {1080, 2400, std::pair{Vec2{0, 0.1f}, Vec2{1, 0.95f}}},
     0.7125f,
     0.1018382f,
     {-2.1375f, -3.134375f, 4.275f, 6.76875f}},
};

void ExpectRect(const Rect& actual, const Rect& expected, float eps, const char* what) {
    EXPECT_NEAR(actual.x, expected.x, eps) << what;
    EXPECT_NEAR(actual.y, expected.y, eps) << what;
    EXPECT_NEAR(actual.width, expected.width, eps) << what;
    EXPECT_NEAR(actual.height, expected.height, eps) << what;
}

float safeTop(const ScreenSetup& setup) {
    return setup.safeArea ? setup.safeArea->second.y : 1;
}

class ScreenLayoutTest : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(ScreenLayoutTest, PlacesBoardRowHeaderAndPanels) {
    const LayoutCase& c = GetParam();
    GameScreenFixture f(c.setup);
    f.Show();
    f.root.StepSeconds(2.1);  // the header and the combo row have slid in
    const ScreenPositioner& p = *f.s->screenPositioner;
    EXPECT_NEAR(p.gridScale, c.gridScale, EPS);
    EXPECT_NEAR(p.topHeaderRatio, c.topHeaderRatio, EPS);
    EXPECT_NEAR(p.barrierPointsRatio, 1 - p.topHeaderRatio - p.gridRatio, EPS);
    ExpectRect(p.gridRect, c.gridRect, EPS, "gridRect");

    // The centre of cell (0, 0) is half a cell inside the board's lower-left corner.
    const engine::Node& board = f.s->grid->node();
    EXPECT_NEAR(board.localScale.x, c.gridScale, EPS);
    EXPECT_NEAR(board.localPosition.x, c.gridRect.x + c.gridScale / 2, EPS);
    EXPECT_NEAR(board.localPosition.y, c.gridRect.y + c.gridScale / 2, EPS);
    EXPECT_NEAR(f.s->barrierPoints->node().localPosition.y, c.gridRect.y - 0.25f, EPS);

    // Canvas rectangles, from the world through fractions of the screen.
    const float worldWidth = 10.0f * c.setup.width / c.setup.height;
    const Rect canvas = f.s->canvas->Bounds();
    const auto toCanvas = [&](Rect w) {
        return Rect{(w.x + worldWidth / 2) / worldWidth * canvas.width,
                    (w.y + 5) / 10 * canvas.height, w.width / worldWidth * canvas.width,
                    w.height / 10 * canvas.height};
    };
    const Rect board2d = toCanvas(c.gridRect);
    const Rect header = f.s->topHeader->rectTransform().CanvasRect();
    // As wide as the board, or where the board is narrow as wide as its contents need.
    const float headerWidth = std::max(board2d.width, 900.0f);
    ExpectRect(header,
               {board2d.x + board2d.width / 2 - headerWidth / 2, board2d.y + board2d.height,
                headerWidth, 150},
               0.05f, "header rests on the board, centred on it");
    EXPECT_LE(header.y + header.height, canvas.height * safeTop(c.setup) + 0.05f)
        << "the whole header is on the screen";

    const float s = c.gridScale;
    const Rect tutorial =
        f.s->tutorialController->panel->GetComponent<engine::RectTransform>()->CanvasRect();
    ExpectRect(tutorial,
               toCanvas({c.gridRect.x - 0.1f * s, c.gridRect.y + c.gridRect.height - 5.5f * s,
                         6.2f * s, 3 * s}),
               0.05f, "tutorial panel over rows 4 to 6");

    const Vec2 safeMin = c.setup.safeArea ? c.setup.safeArea->first : Vec2{0, 0};
    const Vec2 safeMax = c.setup.safeArea ? c.setup.safeArea->second : Vec2{1, 1};
    // Drawn as laid out on an upright screen; on a short one shrunk to half the safe height.
    const Rect panel =
        f.s->gameOverPanel->node().GetComponent<engine::RectTransform>()->DrawnRect();
    const float safeHeight = (safeMax.y - safeMin.y) * canvas.height;
    EXPECT_NEAR(panel.y, safeMin.y * canvas.height, 0.05f) << "panel stands on the safe bottom";
    EXPECT_NEAR(panel.height, std::min(860.0f, 0.5f * safeHeight), 0.05f);
    EXPECT_NEAR(p.gameOverPanelRatio, panel.height / safeHeight, EPS);
}

// Turning the phone, or resizing the window, in the middle of a game lays the screen out for the
// new shape at once, even while the header is still dropping in, and turning back puts every
// rectangle where it was.
TEST(ScreenPositionerTest, AResizedScreenIsLaidOutAgainAndTurningBackRestoresIt) {
    GameScreenFixture f({1080, 2400});
    f.Show();
    f.root.StepSeconds(2.1);
    const ScreenPositioner& p = *f.s->screenPositioner;
    const engine::RectTransform& header = f.s->topHeader->rectTransform();
    const Rect tallHeader = header.CanvasRect();
    const Rect tallGrid = p.gridRect;

    for (double dropInAt : {0.0, 1.2}) {  // at rest, and half-way through the drop-in
        SCOPED_TRACE(dropInAt);
        if (dropInAt > 0) {
            f.s->topHeader->ShowAnimation(1);
            f.root.StepSeconds(dropInAt);
        }
        f.root.h.platform.SetScreen(1920, 1080);
        f.root.StepSeconds(0.1);
        EXPECT_TRUE(p.Beside());
        const Rect canvas = f.s->canvas->Bounds();
        const Rect onWide = header.CanvasRect();
        const float boardTop = (p.gridRect.y + p.gridRect.height + 5) / 10 * canvas.height;
        EXPECT_NEAR(onWide.y + onWide.height, boardTop, 0.05f) << "the header is level with the board";
        EXPECT_LE(onWide.x + onWide.width, canvas.width + 0.05f);

        f.root.h.platform.SetScreen(1080, 2400);
        f.root.StepSeconds(1.5);
        ExpectRect(p.gridRect, tallGrid, EPS, "gridRect back");
        ExpectRect(header.CanvasRect(), tallHeader, 0.05f, "header back");
    }

    // At game over the board keeps its game-over place on the new screen.
    f.s->screenPositioner->MoveGridToGameOverPosition();
    f.root.StepSeconds(0.6);
    const float overScale = p.gridScale;
    f.root.h.platform.SetScreen(1920, 1080);
    f.root.h.Step();
    f.root.h.platform.SetScreen(1080, 2400);
    f.root.h.Step();
    EXPECT_NEAR(p.gridScale, overScale, EPS);
    EXPECT_NEAR(f.s->grid->node().localScale.x, overScale, EPS);
}

INSTANTIATE_TEST_SUITE_P(Screens, ScreenLayoutTest, ::testing::ValuesIn(LAYOUTS),
                         [](const auto& info) { return std::string(info.param.name); });

// On a wide screen (16:9) the header stands right of the board, level with its top, and the board
// takes nearly the whole safe height: 0.91 × 10 / 9.5 per cell, 16 % more than under the header.
// At game over the board stays where it is and the panel comes in under the header, clear of the
// board and of the screen's bottom edge.
TEST(ScreenPositionerTest, AWideScreenPutsTheHeaderAndTheGameOverPanelBesideTheBoard) {
    GameScreenFixture f({1920, 1080});
    f.Show();
    f.root.StepSeconds(2.1);
    const ScreenPositioner& p = *f.s->screenPositioner;
    ASSERT_TRUE(p.Beside());
    EXPECT_NEAR(p.gridScale, 0.91f * 10 / 9.5f, EPS);
    EXPECT_NEAR(p.gridRect.y + p.gridRect.height, 5 - 0.04f * 10, EPS) << "near the top";
    const Rect canvas = f.s->canvas->Bounds();
    const float worldWidth = 10.0f * 1920 / 1080;
    const auto toCanvas = [&](Rect w) {
        return Rect{(w.x + worldWidth / 2) / worldWidth * canvas.width,
                    (w.y + 5) / 10 * canvas.height, w.width / worldWidth * canvas.width,
                    w.height / 10 * canvas.height};
    };
    const Rect board = toCanvas(p.gridRect);
    const Rect header = f.s->topHeader->rectTransform().CanvasRect();
    EXPECT_GE(header.x, board.x + board.width + 1) << "right of the board";
    EXPECT_NEAR(header.y + header.height, board.y + board.height, 0.05f) << "level with its top";
    EXPECT_GE(header.width, 900 - 0.05f) << "room for the score and the buttons";
    EXPECT_LE(header.x + header.width, canvas.width);
    EXPECT_GE(board.x, 0);
    // The board and the header are centred together.
    EXPECT_NEAR(board.x, canvas.width - (header.x + header.width), 0.5f);
    const engine::Vec3 row = f.s->barrierPoints->node().localPosition;
    EXPECT_NEAR(row.x, p.gridRect.x + p.gridRect.width / 2, EPS) << "the combo points under it";
    EXPECT_NEAR(row.y, p.gridRect.y - 0.25f, EPS);

    const Rect before = p.gridRect;
    f.s->screenPositioner->MoveGridToGameOverPosition();
    f.root.StepSeconds(0.6);
    ExpectRect(p.gridRect, before, EPS, "the board stays at game over");
    EXPECT_NEAR(f.s->grid->node().localScale.x, p.gridScale, EPS);
    const Rect panel =
        f.s->gameOverPanel->node().GetComponent<engine::RectTransform>()->DrawnRect();
    EXPECT_GE(panel.x, board.x + board.width + 1) << "beside the board";
    EXPECT_LE(panel.x + panel.width, canvas.width);
    EXPECT_LE(panel.y + panel.height, header.y + 0.05f) << "under the header";
    EXPECT_GE(panel.y, 24) << "PLAY clear of the bottom edge";
    EXPECT_GE(panel.height, 0.6f * canvas.height) << "large enough to read";
}

// At game over the board shrinks into the room above the panel, half a cell under the safe top,
// over 0.5 s easing in and out; the next game brings it back the same way.
TEST(ScreenPositionerTest, GameOverPlaceLeavesTheLowerPartToThePanel) {
    GameScreenFixture f({1080, 2400, std::pair{Vec2{0, 0.1f}, Vec2{1, 0.95f}}});
    f.Show();
    ScreenPositioner& p = *f.s->screenPositioner;
    const engine::Node& board = f.s->grid->node();
    const float normalScale = p.gridScale;
    const engine::Vec3 normalPosition = board.localPosition;
    const Rect safe = p.worldSafeArea;

    p.MoveGridToGameOverPosition();
    const float overScale = (1 - p.gameOverPanelRatio) * safe.height / 10;
    EXPECT_NEAR(p.gridScale, overScale, EPS);
    EXPECT_NEAR(p.gridRect.y + p.gridRect.height, safe.y + safe.height - 0.5f * overScale, EPS);
    EXPECT_NEAR(p.gridRect.y, safe.y + p.gameOverPanelRatio * safe.height, EPS)
        << "the board ends where the panel begins";

    f.root.StepSeconds(0.25);  // halfway: InOutCubic is at one half
    EXPECT_NEAR(board.localScale.x, (normalScale + overScale) / 2, 0.01f);
    f.root.StepSeconds(0.25);
    EXPECT_NEAR(board.localScale.x, overScale, EPS);
    EXPECT_NEAR(board.localPosition.y, p.gridRect.y + overScale / 2, EPS);

    p.MoveGridToNormalPosition();
    f.root.StepSeconds(0.5);
    EXPECT_NEAR(board.localScale.x, normalScale, EPS);
    EXPECT_NEAR(board.localPosition.x, normalPosition.x, EPS);
    EXPECT_NEAR(board.localPosition.y, normalPosition.y, EPS);
}

}  // namespace
}  // namespace kolbrisk::game
