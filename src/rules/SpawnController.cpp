#include "rules/SpawnController.h"

#include <algorithm>
#include <numeric>
#include <stdexcept>
#include <string>

#include "engine/Node.h"
#include "engine/Platform.h"
#include "engine/Tweens.h"
#include "engine/World.h"
#include "rules/GameRandom.h"
#include "rules/Grid.h"

namespace kolbrisk::rules {

using engine::Ease;
using engine::Vec2;

namespace {
Vec2 CellAt(int x, int y) {
    return {static_cast<float>(x), static_cast<float>(y)};
}
}  // namespace

void SpawnController::Awake() {
    engine::Platform& platform = world().platform();
    _tilesShowPatterns.emplace([&platform](int bound) { return platform.RandomBelow(bound); });
}

void SpawnController::GameStarted() {
    _minValue = minValueAtStart;
    _maxValue = maxValueAtStart;
    grid->RemoveAllTiles();
    CreateInitialTiles();
    ShowInitialTiles();
}

void SpawnController::LoadGame(const std::vector<game::TileSave>& tiles) {
    _minValue = minValueAtStart;
    _maxValue = maxValueAtStart;
    grid->RemoveAllTiles();
    for (const game::TileSave& save : tiles) {
        Tile& tile = grid->CreateTile(save.Number, CellAt(save.X, save.Y), save.Y >= grid->height);
        tile.node().localScale = {0, 0, 1};
    }
    ShowAllTiles();
}

void SpawnController::SetNumbers(int newTilesPerTurn, int minValue, int maxValue) {
    newTiles = newTilesPerTurn;
    _minValue = minValue;
    _maxValue = maxValue;
}

void SpawnController::RemoveTiles(int x, int y, int cols, int rows) {
    for (int col = x; col < x + cols; ++col) {
        for (int row = y; row < y + rows; ++row) {
            if (Tile* tile = grid->GetTile(CellAt(col, row))) {
                grid->RemoveTile(tile);
            }
        }
    }
}

// Columns are the outer loop: the draws go column by column, bottom to top.
void SpawnController::CreateTiles(int x, int y, int cols, int rows) {
    for (int col = x; col < x + cols; ++col) {
        for (int row = y; row < y + rows; ++row) {
            const int number = GameRandom::RandomRange(_minValue, _maxValue);
            Tile& tile = grid->CreateTile(number, CellAt(col, row), false);
            tile.node().localScale = {0, 0, 1};
        }
    }
}

void SpawnController::CreateInitialTiles() {
    for (int draw = 0;; ++draw) {
        if (draw == MAX_START_DRAWS) {
            throw std::logic_error("No start block without a line in " +
                                   std::to_string(MAX_START_DRAWS) + " draws");
        }
        RemoveTiles(0, 0, grid->width, initialHeight);
        CreateTiles(0, 0, grid->width, initialHeight);
        if (matchFinder->Find(grid->GetTileArray()).empty()) {
            return;
        }
    }
}

void SpawnController::ShowInitialTiles() {
    const ShowPattern& pattern = _tilesShowPatterns->GetPattern();
    for (Tile* tile : grid->GetTiles()) {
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

void SpawnController::CreateNextTiles(bool delayTileShow) {
    const auto& tiles = grid->GetTiles();
    if (std::any_of(tiles.begin(), tiles.end(), [](const Tile* t) { return t->nextTile; })) {
        return;  // a barrier kept the last ones waiting
    }
    const std::vector<int> counts = GetNextTilesCountPerColumn();
    CreateRandomNextTiles(counts);
    for (int redraw = 0; redraw < MAX_REDRAWS && NextTilesMatchesAfterDrop(); ++redraw) {
        RedrawNextTileNumbers(counts);
    }
    ShowNextTiles(delayTileShow);
}

std::vector<int> SpawnController::GetNextTilesCountPerColumn() const {
    const int width = grid->width;
    std::vector<int> counts(static_cast<size_t>(width), 0);
    std::vector<int> heights = grid->GetColumnHeights();
    struct Candidate {
        int column;
        int height;
        int32_t key;
    };
    std::vector<Candidate> candidates(static_cast<size_t>(width));
    for (int i = 0; i < newTiles; ++i) {
        // A fresh key per column for every tile, even when the first column takes it.
        for (int c = 0; c < width; ++c) {
            candidates[static_cast<size_t>(c)] = {c, heights[static_cast<size_t>(c)],
                                                  GameRandom::Random()};
        }
        std::stable_sort(candidates.begin(), candidates.end(),
                         [](const Candidate& a, const Candidate& b) {
                             return a.height != b.height ? a.height < b.height : a.key < b.key;
                         });
        for (const Candidate& candidate : candidates) {
            const auto c = static_cast<size_t>(candidate.column);
            if (counts[c] < grid->nextTilesHeight) {
                counts[c] += 1;
                heights[c] += 1;
                break;
            }
        }
    }
    if (std::accumulate(counts.begin(), counts.end(), 0) != newTiles) {
        throw std::logic_error("Not enough new tiles created");
    }
    return counts;
}

void SpawnController::CreateRandomNextTiles(const std::vector<int>& counts) {
    RemoveTiles(0, grid->height, grid->width, grid->nextTilesHeight);
    for (int c = 0; c < grid->width; ++c) {
        for (int i = 0; i < counts[static_cast<size_t>(c)]; ++i) {
            const int number = GameRandom::RandomRange(_minValue, _maxValue);
            Tile& tile = grid->CreateTile(number, CellAt(c, grid->height + i), true);
            tile.node().localScale = {0, 0, 1};
        }
    }
}

// A redraw gives the waiting tiles new numbers in the order the first draw made them, the same
// draws a fresh set would take, without building and destroying tiles on every try.
void SpawnController::RedrawNextTileNumbers(const std::vector<int>& counts) {
    for (int c = 0; c < grid->width; ++c) {
        for (int i = 0; i < counts[static_cast<size_t>(c)]; ++i) {
            Tile* tile = grid->GetTile(CellAt(c, grid->height + i));
            tile->UpdateNumber(GameRandom::RandomRange(_minValue, _maxValue));
        }
    }
}

// Tiles that would land at the top row or above are outside the searched rows and play no part.
bool SpawnController::NextTilesMatchesAfterDrop() const {
    TileArray snapshot = grid->GetTileArray();
    const std::vector<int> heights = grid->GetColumnHeights();
    for (int c = 0; c < grid->width; ++c) {
        for (int i = 0; i < grid->nextTilesHeight; ++i) {
            Tile* tile = snapshot.Get(c, grid->height + i);
            if (!tile) {
                break;
            }
            snapshot.Set(c, grid->height + i, nullptr);
            const int row = heights[static_cast<size_t>(c)] + i;
            if (row < grid->height + grid->nextTilesHeight) {
                snapshot.Set(c, row, tile);
            }
        }
    }
    return !matchFinder->Find(snapshot).empty();
}

void SpawnController::ShowNextTiles(bool delayShow) {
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
