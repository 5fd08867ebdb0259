// The replay screen as drawn: at a recorded game's first, middle and last move every cell of the
// core's board shows its number's colour, and a step into a combo shows the banner.
// KOLBRISK_REPLAY_SHOTS=DIR keeps the frames as PNGs in DIR (an existing folder), to look at.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "OffscreenWorld.h"
#include "engine/Node.h"
#include "engine/Scene.h"
#include "game/ComboIndicator.h"
#include "game/ReplayController.h"
#include "rules/Grid.h"
#include "scenes/ReplayScene.h"
#include "scenes/ScreenLook.h"
#include "scenes/SelfPlay.h"

namespace kolbrisk::test {
namespace {

using engine::SdlScreenshot;

TEST(ReplayScreenTest, EveryCellOfTheCoresBoardIsDrawnInItsNumbersColour) {
    OffscreenWorld o;
    o.world.camera().halfHeight = 7;
    o.world.RegisterScene("Replay", [](engine::Scene& scene) {
        scenes::BuildReplayScene(scene, scenes::GameSettings{});
    });
    o.world.CreateScene("Replay");
    o.Frame();
    game::ReplayController& replay = *scenes::FindReplayController(o.world);

    scenes::SelfPlayOptions options;
    options.strategy = 5;
    options.seed = 2;
    const scenes::SelfPlayedGame game = scenes::SelfPlay(options).games.front();
    std::vector<std::pair<int, int>> moves;
    for (const auto& t : game.moves) {
        moves.emplace_back(t.Tile1Idx, t.Tile2Idx);
    }
    replay.Load(game.seed, moves);
    const std::vector<engine::Color> palette = scenes::TilePalette();
    const rules::Grid& grid = *replay.grid;
    const char* shots = std::getenv("KOLBRISK_REPLAY_SHOTS");

    for (int k : {0, replay.MoveCount() / 2, replay.MoveCount()}) {
        replay.ShowMove(k);
        o.Frame();  // the tiles of the last position leave at the end of this frame
        const SdlScreenshot shot = o.Frame();
        if (shots) {
            shot.WritePng(std::string(shots) + "/replay-move-" + std::to_string(k) + ".png");
        }
        const core::Board& cells = replay.Core().Cells();
        int checked = 0;
        for (int i = 0; i < cells.Cells(); ++i) {
            if (!cells[i]) {
                continue;
            }
            const bool waiting = cells[i].waiting;
            // Off the number's label, inside the tile's rounded corner.
            const engine::Vec3 at = grid.node().WorldPosition() +
                                    engine::Vec3{cells.X(i) + 0.3f,
                                                 cells.Y(i) + (waiting ? grid.nextTilesGap : 0) +
                                                     0.3f,
                                                 0};
            int x = 0;
            int y = 0;
            OffscreenWorld::Pixel(o.world, {at.x, at.y}, x, y);
            const size_t n = palette.size();
            const engine::Color want =
                palette[static_cast<size_t>((cells[i].number - 1) % static_cast<int>(n))];
            EXPECT_TRUE(Near(shot.At(x, y), want, 6))
                << "move " << k << " cell " << i << " number " << cells[i].number << ": "
                << Describe(shot.At(x, y));
            ++checked;
        }
        EXPECT_GT(checked, 10) << "move " << k;
    }
}

TEST(ReplayScreenTest, AStepIntoAComboShowsTheComboBannerOverTheBoard) {
    OffscreenWorld o;
    o.world.camera().halfHeight = 7;
    o.world.RegisterScene("Replay", [](engine::Scene& scene) {
        scenes::BuildReplayScene(scene, scenes::GameSettings{});
    });
    o.world.CreateScene("Replay");
    o.Frame();
    game::ReplayController& replay = *scenes::FindReplayController(o.world);
    scenes::SelfPlayOptions options;
    options.strategy = 5;
    options.seed = 2;
    const scenes::SelfPlayedGame game = scenes::SelfPlay(options).games.front();
    std::vector<std::pair<int, int>> moves;
    for (const auto& t : game.moves) {
        moves.emplace_back(t.Tile1Idx, t.Tile2Idx);
    }
    replay.Load(game.seed, moves);

    // The first move whose sequence merged two groups or more.
    int comboMove = 0;
    while (comboMove == 0 && replay.Position() < replay.MoveCount()) {
        replay.StepForward();
        for (const core::TurnEvent& e : replay.Core().LastTurn().events) {
            if (e.type == core::TurnEventType::ScoreGain && e.number >= 2) {
                comboMove = replay.Position();
            }
        }
    }
    ASSERT_GT(comboMove, 0);
    replay.ShowMove(comboMove - 1);
    for (int frame = 0; frame < 90; ++frame) {  // the search's own banner goes
        o.Frame();
    }
    const engine::Node& banner = replay.comboIndicator->node();
    EXPECT_FALSE(banner.ActiveSelf());
    replay.StepForward();
    SdlScreenshot shot;
    for (int frame = 0; frame < 40; ++frame) {  // past the banner's bounce in
        shot = o.Frame();
    }
    ASSERT_TRUE(banner.ActiveSelf());
    if (const char* shots = std::getenv("KOLBRISK_REPLAY_SHOTS")) {
        shot.WritePng(std::string(shots) + "/replay-combo.png");
    }
    // Near the banner card's corner, clear of its text: the card, not a tile.
    int x = 0;
    int y = 0;
    OffscreenWorld::Pixel(o.world, {-2.0f, -1.2f}, x, y);
    EXPECT_TRUE(Near(shot.At(x, y), scenes::look::PANEL_OVER_BOARD, 14))
        << Describe(shot.At(x, y));
}

}  // namespace
}  // namespace kolbrisk::test
