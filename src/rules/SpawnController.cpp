/*
 * Mirrors the core's board in the grid in two steps: tiles are created at zero scale, then a show
 * method grows them to full size. Starting or loading a game clears the grid first. Awake must
 * have run before a new game is shown, since it makes the patterns that ShowInitialTiles reads.
 */
#include "rules/SpawnController.h"

#include <algorithm>
#include <utility>

#include "engine/Node.h"
#include "engine/Platform.h"
#include "engine/Tweens.h"
#include "engine/World.h"
#include "rules/Grid.h"

namespace kolbrisk::rules {

using engine::Ease;
using engine::Vec2;

void SpawnController::Awake() {
    engine::Platform& platform = world().platform();
    _tilesShowPatterns.emplace([&platform](int bound) { return platform.RandomBelow(bound); });
}

void SpawnController::GameStarted(const core::Board& board) {
    grid->RemoveAllTiles();
    CreateTiles(board, false);  // the next tiles come with the first turn
    ShowInitialTiles();
}

void SpawnController::LoadGame(const core::Board& board) {
    grid->RemoveAllTiles();
    CreateTiles(board);
    ShowAllTiles();
}

// The screen's list keeps the core's order of making, which the solver's reading of the board
// depends on.
std::vector<Tile*> SpawnController::CreateTiles(const core::Board& board, bool waiting) {
    std::vector<std::pair<int32_t, int>> missing;
    for (int i = 0; i < board.Cells(); ++i) {
        // Tiles already on screen are found by id and skipped, so a repeated call adds only what
        // is missing.
        if (board[i] && (waiting || !board[i].waiting) && !grid->FindTile(board[i].id)) {
            missing.emplace_back(board[i].id, i);
        }
    }
    // Pairs compare by id first, which turns cell order into order of making: id 3 in cell 5 comes
    // before id 7 in cell 0.
    std::sort(missing.begin(), missing.end());
    std::vector<Tile*> created;
    for (const auto& [id, cell] : missing) {
        const core::CoreTile& t = board[cell];
        Tile& tile = grid->CreateTile(
            t.number,
            {static_cast<float>(board.X(cell)), static_cast<float>(board.Y(cell))},
            t.waiting, id);
        tile.node().localScale = {0, 0, 1};
        created.push_back(&tile);
    }
    return created;
}

void SpawnController::CreateNextTiles(std::span<const core::EventTile> tiles, bool delayTileShow) {
    for (const core::EventTile& t : tiles) {
        Tile& tile = grid->CreateTile(t.number,
                                      {static_cast<float>(t.cell % grid->width),
                                       static_cast<float>(t.cell / grid->width)},
                                      true, t.id);
        tile.node().localScale = {0, 0, 1};
    }
    ShowNextTiles(delayTileShow);
}

void SpawnController::ShowInitialTiles() {
    const ShowPattern& pattern = _tilesShowPatterns->GetPattern();
    for (Tile* tile : grid->GetTiles()) {
        // Wave 1 starts at once and wave 4 after 0.75 seconds, so the last tiles are full size at
        // 1.75 seconds.
        const int order = pattern.GetOrder(tile->X(), tile->Y());
        engine::DOScale(tile->node(), {1, 1, 1}, 1)
            .SetEase(Ease::OutQuad)
            .SetDelay((order - 1) * 0.25);
    }
}

void SpawnController::ShowAllTiles() {
    for (Tile* tile : grid->GetTiles()) {
        engine::DOScale(tile->node(), {1, 1, 1}, 1).SetEase(Ease::OutQuad);
    }
}

void SpawnController::ShowNextTiles(bool delayShow) {
    // Covers every waiting tile in the grid, not just those created by the latest call.
    for (Tile* tile : grid->GetTiles()) {
        if (!tile->nextTile) {
            continue;
        }
        if (delayShow) {
            engine::DOScale(tile->node(), {1, 1, 1}, 1).SetEase(Ease::OutQuad).SetDelay(0.5);
        } else {
            engine::DOScale(tile->node(), {1, 1, 1}, 0.25).SetEase(Ease::OutQuad);
        }
    }
}

}  // namespace kolbrisk::rules
