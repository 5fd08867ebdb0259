// "Watch" on the game-over panel of a game played in the app: the replay screen opens on the
// very moves the player made, and its last board is the board the game ended on.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "engine/Button.h"
#include "engine/Node.h"
#include "game/GameController.h"
#include "game/ReplayController.h"
#include "rules/Grid.h"
#include "rules/Tile.h"
#include "scenes/ReplayScene.h"
#include "scores/GameOverPanel.h"
#include "shell/GameEngine.h"
#include "shell/ScenesManager.h"
#include "support/GameScreenFixture.h"

namespace kolbrisk::game {
namespace {

using ShownTile = std::tuple<int, int, int, bool>;

// Reduces a grid to plain values, so boards held by two different screens can be compared although
// their Tile objects differ. The nextTile flag is kept, so a settled tile and a next tile with the
// same number and cell still count as different.
std::vector<ShownTile> Shown(const rules::Grid& grid) {
    std::vector<ShownTile> tiles;
    for (const rules::Tile* t : grid.GetTiles()) {
        tiles.emplace_back(t->X(), t->Y(), t->number, t->nextTile);
    }
    // Sorting by x, then y, makes the comparison independent of the order in which each grid hands
    // out its tiles.
    std::sort(tiles.begin(), tiles.end());
    return tiles;
}

// The first two board tiles side by side in a row: always a legal swap.
std::optional<std::pair<int, int>> FirstSwapInARow(const rules::Grid& grid) {
    // Scans from row 0 upwards and left to right. The bound on x + 1 keeps the right-hand
    // neighbour inside the grid: with six columns x stops at 4.
    for (int y = 0; y < grid.height; ++y) {
        for (int x = 0; x + 1 < grid.width; ++x) {
            const rules::Tile* a = grid.GetTile({static_cast<float>(x), static_cast<float>(y)});
            const rules::Tile* b =
                grid.GetTile({static_cast<float>(x + 1), static_cast<float>(y)});
            // Empty cells and next tiles are passed over, as neither can take part in a swap.
            if (a && b && !a->nextTile && !b->nextTile) {
                return std::pair{x, y};
            }
        }
    }
    return std::nullopt;
}

TEST(WatchFromGameOverTest, WatchOpensTheFinishedGameInTheReplayScreen) {
    test::GameScreenFixture f;
    f.root.h.world.RegisterScene("Replay", [](engine::Scene& scene) {
        scenes::BuildReplayScene(scene, scenes::GameSettings{});
    });
    f.Show();
    GameController& game = *f.s->gameController;
    for (int turn = 0; turn < 300 && !game.IsGameOver(); ++turn) {
        f.StepUntilWaiting();
        if (game.IsGameOver()) {
            break;
        }
        const auto swap = FirstSwapInARow(*f.s->grid);
        ASSERT_TRUE(swap);
        f.Drag(swap->first, swap->second, swap->first + 1, swap->second);
    }
    ASSERT_TRUE(game.IsGameOver());
    const std::vector<ShownTile> finalBoard = Shown(*f.s->grid);
    const int32_t seed = game.Seed();
    std::vector<std::pair<int, int>> moves;
    for (const core::TurnData& t : game.TurnsData()) {
        moves.emplace_back(t.Tile1Idx, t.Tile2Idx);
    }
    ASSERT_GT(moves.size(), 3u);
    f.root.StepUntil([&] { return f.s->gameOverPanel->IsVisible(); });
    f.root.StepSeconds(1.5);

    const engine::Node* watch = f.s->gameOverPanel->node().FindChild("WatchButton");
    ASSERT_NE(watch, nullptr);
    ASSERT_TRUE(watch->ActiveInHierarchy());
    f.Tap(*watch->GetComponent<engine::Button>());
    f.root.StepUntil([&] {
        return f.root.scenesManager.CurrentScene() == shell::SceneName::Replay &&
               !f.root.scenesManager.Blocked();
    });
    ReplayController* replay = scenes::FindReplayController(f.root.h.world);
    ASSERT_NE(replay, nullptr);
    EXPECT_EQ(replay->Seed(), seed);
    EXPECT_EQ(replay->Moves(), moves);
    EXPECT_TRUE(replay->Error().empty()) << replay->Error();
    EXPECT_EQ(replay->Position(), 0);
    replay->ShowMove(replay->MoveCount());
    EXPECT_TRUE(replay->Core().IsGameOver());
    EXPECT_EQ(Shown(*replay->grid), finalBoard);
}

}  // namespace
}  // namespace kolbrisk::game
