// The replay screen's layout on upright, short and wide screens: the board never runs under the
// header or the controls (the scrubber among them), everything stays on the screen (a tall
// phone's narrow canvas shrinks the controls), and a wide screen puts the controls beside a
// board of nearly the full height rather than shrinking it between them.
#include "game/ReplayLayout.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "engine/Camera.h"
#include "engine/Node.h"
#include "engine/RectTransform.h"
#include "engine/Scene.h"
#include "engine/World.h"
#include "engine/headless/Harness.h"
#include "game/ReplayController.h"
#include "rules/Grid.h"
#include "scenes/GameSettings.h"
#include "scenes/ReplayScene.h"

namespace kolbrisk::game {
namespace {

bool Overlap(const engine::Rect& a, const engine::Rect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height &&
           b.y < a.y + a.height;
}

std::string Describe(const engine::Rect& r) {
    char text[96];
    std::snprintf(text, sizeof text, "(%.1f, %.1f, %.1f x %.1f)", r.x, r.y, r.width, r.height);
    return text;
}

struct ScreenCase {
    int width;
    int height;
    bool beside;
    float minCellPixels;
};

TEST(ReplayLayoutTest, TheBoardKeepsClearOfTheHeaderAndTheControlsOnEveryScreen) {
    engine::Harness h;
    h.world.RegisterScene("Replay", [](engine::Scene& scene) {
        scenes::BuildReplayScene(scene, scenes::GameSettings{});
    });
    h.world.camera().halfHeight = 7;
    h.world.CreateScene("Replay");
    h.Step();
    ReplayController& replay = *scenes::FindReplayController(h.world);
    const ReplayLayout& layout =
        *h.world.Find("Replay")->FindChild("ReplayLayout")->GetComponent<ReplayLayout>();
    const engine::RectTransform& header =
        *h.world.Find("Replay")->FindChild("Canvas")->FindChild("ReplayHeader")->GetComponent<engine::RectTransform>();
    const engine::RectTransform& controls =
        *h.world.Find("Replay")->FindChild("Canvas")->FindChild("ReplayControls")->GetComponent<engine::RectTransform>();
    const rules::Grid& grid = *replay.grid;
    const float cellsHigh =
        static_cast<float>(grid.height + grid.nextTilesHeight) + grid.nextTilesGap;

    // The landscape window used to squeeze the board to 34 px cells under the scrubber.
    const ScreenCase cases[] = {{480, 854, false, 55},
                                {360, 640, false, 40},
                                {1080, 2400, false, 150},
                                {854, 480, true, 44},
                                {1920, 1080, true, 100}};
    for (const ScreenCase& c : cases) {
        char name[32];
        std::snprintf(name, sizeof name, "%d x %d", c.width, c.height);
        h.platform.SetScreen(c.width, c.height);
        h.Step(2);
        const engine::Camera& camera = h.world.camera();
        const float worldHeight = 2 * camera.halfHeight;
        const float worldWidth = worldHeight * camera.Aspect();
        const engine::Rect canvas = header.ParentRect();
        // The board, next-tile rows and gap included, in canvas units.
        const engine::Node& board = grid.node();
        const float s = board.localScale.x;
        const engine::Vec3 at = board.WorldPosition();
        const float toCanvas = canvas.height / worldHeight;
        const engine::Rect onCanvas{(at.x - s / 2 + worldWidth / 2) * toCanvas,
                                    (at.y - s / 2 + worldHeight / 2) * toCanvas,
                                    static_cast<float>(grid.width) * s * toCanvas,
                                    cellsHigh * s * toCanvas};

        EXPECT_EQ(layout.Beside(), c.beside) << name;
        EXPECT_FALSE(Overlap(onCanvas, header.DrawnRect()))
            << name << ": board " << Describe(onCanvas) << " header "
            << Describe(header.DrawnRect());
        EXPECT_FALSE(Overlap(onCanvas, controls.DrawnRect()))
            << name << ": board " << Describe(onCanvas) << " controls "
            << Describe(controls.DrawnRect());
        EXPECT_FALSE(Overlap(header.DrawnRect(), controls.DrawnRect())) << name;
        for (const engine::Rect& r : {onCanvas, header.DrawnRect(), controls.DrawnRect()}) {
            EXPECT_GE(r.x, 0) << name << " " << Describe(r);
            EXPECT_GE(r.y, 0) << name << " " << Describe(r);
            EXPECT_LE(r.x + r.width, canvas.width + 0.01f) << name << " " << Describe(r);
            EXPECT_LE(r.y + r.height, canvas.height + 0.01f) << name << " " << Describe(r);
        }
        const float cellPixels = s * static_cast<float>(c.height) / worldHeight;
        EXPECT_GE(cellPixels, c.minCellPixels) << name;
    }
}

}  // namespace
}  // namespace kolbrisk::game
