// The replay screen as drawn: at a recorded game's first, middle and last move every cell of the
// core's board shows its number's colour, a step into a combo shows the banner, a move that
// settles two combos shows the banner twice, and the tile lost at the end has its red frame.
// KOLBRISK_REPLAY_SHOTS=DIR keeps the frames as PNGs in DIR (an existing folder), to look at.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "OffscreenWorld.h"
#include "core/GameCore.h"
#include "engine/Node.h"
#include "engine/Scene.h"
#include "game/ComboIndicator.h"
#include "game/ReplayController.h"
#include "rules/Grid.h"
#include "rules/Tile.h"
#include "scenes/ReplayScene.h"
#include "scenes/ScreenLook.h"
#include "scenes/SelfPlay.h"

namespace kolbrisk::test {
namespace {

using engine::SdlScreenshot;
using Moves = std::vector<std::pair<int, int>>;

// Near the combo banner card's corner, clear of its text, from the banner's centre: the card,
// not a tile.
constexpr engine::Vec2 BANNER_CARD{-2.0f, -1.2f};

// The replay screen drawn offscreen.
struct ReplayWindow {
    ReplayWindow() {
        o.world.camera().halfHeight = 7;
        o.world.RegisterScene("Replay", [](engine::Scene& scene) {
            scenes::BuildReplayScene(scene, scenes::GameSettings{});
        });
        o.world.CreateScene("Replay");
        o.Frame();
        replay = scenes::FindReplayController(o.world);
    }
    // The frame after `frames` frames.
    SdlScreenshot After(int frames) {
        SdlScreenshot shot;
        for (int i = 0; i < frames; ++i) {
            shot = o.Frame();
        }
        return shot;
    }
    // A point of the board's own space (cells) in the world, as the layout has scaled it.
    engine::Vec2 BoardPoint(engine::Vec3 local) const {
        const engine::Node& board = replay->grid->node();
        const engine::Vec3 at = board.WorldPosition();
        const float s = board.localScale.x;
        return {at.x + s * local.x, at.y + s * local.y};
    }
    engine::Vec2 BannerCard() const {
        const engine::Vec3 centre = replay->comboIndicator->node().WorldPosition();
        return {centre.x + BANNER_CARD.x, centre.y + BANNER_CARD.y};
    }
    // The colour drawn at a world point.
    SdlScreenshot::Rgba At(const SdlScreenshot& shot, engine::Vec2 world) const {
        int x = 0;
        int y = 0;
        OffscreenWorld::Pixel(o.world, world, x, y);
        return shot.At(x, y);
    }
    void Keep(const SdlScreenshot& shot, const std::string& name) const {
        if (const char* shots = std::getenv("KOLBRISK_REPLAY_SHOTS")) {
            shot.WritePng(std::string(shots) + "/" + name + ".png");
        }
    }

    OffscreenWorld o;
    game::ReplayController* replay = nullptr;
};

Moves MovesOf(const scenes::SelfPlayedGame& game) {
    Moves moves;
    for (const auto& t : game.moves) {
        moves.emplace_back(t.Tile1Idx, t.Tile2Idx);
    }
    return moves;
}

// The first of the solver's games (strategy 5) from seed 1 on with a move for which `wanted`
// holds of its turn's events: the game and the position after that move.
std::pair<scenes::SelfPlayedGame, int> FindMove(
    const std::function<bool(const core::TurnEvents&)>& wanted) {
    for (int32_t seed = 1; seed <= 200; ++seed) {
        scenes::SelfPlayOptions options;
        options.strategy = 5;
        options.seed = seed;
        scenes::SelfPlayedGame game = scenes::SelfPlay(options).games.front();
        core::GameCore core;
        core.NewGame(game.seed);
        int move = 0;
        for (const auto& [i1, i2] : MovesOf(game)) {
            ++move;
            if (wanted(core.Play(i1, i2))) {
                return {std::move(game), move};
            }
        }
    }
    return {{}, 0};
}

int CombosIn(const core::TurnEvents& turn) {
    return static_cast<int>(std::count_if(
        turn.events.begin(), turn.events.end(),
        [](const auto& e) { return e.type == core::TurnEventType::ScoreGain && e.number >= 2; }));
}

TEST(ReplayScreenTest, EveryCellOfTheCoresBoardIsDrawnInItsNumbersColour) {
    ReplayWindow w;
    OffscreenWorld& o = w.o;
    game::ReplayController& replay = *w.replay;

    scenes::SelfPlayOptions options;
    options.strategy = 5;
    options.seed = 2;
    const scenes::SelfPlayedGame game = scenes::SelfPlay(options).games.front();
    replay.Load(game.seed, MovesOf(game));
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
            // Waiting tiles, and a tile that found no room, stand in the next-tile rows.
            const bool above = cells[i].waiting || cells.Y(i) >= grid.height;
            // Off the number's label, inside the tile's rounded corner.
            const engine::Vec2 at = w.BoardPoint(
                {cells.X(i) + 0.3f, cells.Y(i) + (above ? grid.nextTilesGap : 0) + 0.3f, 0});
            int x = 0;
            int y = 0;
            OffscreenWorld::Pixel(o.world, at, x, y);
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
    ReplayWindow w;
    OffscreenWorld& o = w.o;
    game::ReplayController& replay = *w.replay;
    scenes::SelfPlayOptions options;
    options.strategy = 5;
    options.seed = 2;
    const scenes::SelfPlayedGame game = scenes::SelfPlay(options).games.front();
    replay.Load(game.seed, MovesOf(game));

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
    EXPECT_TRUE(Near(w.At(shot, w.BannerCard()), scenes::look::PANEL_OVER_BOARD, 14))
        << Describe(w.At(shot, w.BannerCard()));
}

TEST(ReplayScreenTest, AMoveThatSettlesTwoCombosShowsTheBannerTwice) {
    const auto [game, move] =
        FindMove([](const core::TurnEvents& turn) { return CombosIn(turn) >= 2; });
    ASSERT_GT(move, 0);
    ReplayWindow w;
    w.replay->Load(game.seed, MovesOf(game));
    w.replay->ShowMove(move - 1);
    w.After(90);
    w.replay->StepForward();
    const game::ComboIndicator& banner = *w.replay->comboIndicator;
    for (const char* name : {"replay-two-combos-first", "replay-two-combos-second"}) {
        const SdlScreenshot shot = w.After(40);  // past the banner's bounce in
        ASSERT_TRUE(banner.visible) << name;
        w.Keep(shot, name);
        EXPECT_TRUE(Near(w.At(shot, w.BannerCard()), scenes::look::PANEL_OVER_BOARD, 14))
            << name << ": " << Describe(w.At(shot, w.BannerCard()));
        SdlScreenshot between;
        for (int frame = 0; frame < 120 && banner.visible; ++frame) {
            between = w.o.Frame();
        }
        ASSERT_FALSE(banner.visible);
        between = w.o.Frame();
        EXPECT_FALSE(Near(w.At(between, w.BannerCard()), scenes::look::PANEL_OVER_BOARD, 14))
            << name << ": the banner is still drawn once it has gone";
    }
}

TEST(ReplayScreenTest, TheTileLostAtTheEndIsDrawnInItsRedFrame) {
    const auto [game, move] = FindMove([](const core::TurnEvents& turn) {
        return std::any_of(turn.events.begin(), turn.events.end(),
                           [](const auto& e) { return e.type == core::TurnEventType::Lost; });
    });
    ASSERT_GT(move, 0);
    ASSERT_EQ(move, static_cast<int>(game.moves.size()));
    ReplayWindow w;
    w.replay->Load(game.seed, MovesOf(game));
    const rules::Grid& grid = *w.replay->grid;
    w.replay->ShowMove(move);
    const std::vector<rules::Tile*> tiles = grid.GetTiles();
    const auto lost =
        std::find_if(tiles.begin(), tiles.end(), [](const rules::Tile* t) { return t->lost; });
    ASSERT_NE(lost, tiles.end());
    // In the gap to the right of the lost tile, inside the frame.
    const engine::Vec2 beside =
        w.BoardPoint(grid.CalculateLocalPosition(**lost) + engine::Vec3{0.5f, 0, 0});
    for (const int k : {move, move - 1, move}) {
        w.replay->ShowMove(k);
        const SdlScreenshot shot = w.After(2);
        w.Keep(shot, "replay-lost-tile-move-" + std::to_string(k));
        const SdlScreenshot::Rgba drawn = w.At(shot, beside);
        EXPECT_EQ(Near(drawn, scenes::look::LOST_TILE, 6), k == move)
            << "move " << k << ": " << Describe(drawn);
    }
}

}  // namespace
}  // namespace kolbrisk::test
