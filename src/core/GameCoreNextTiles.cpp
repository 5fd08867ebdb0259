// Each turn's next tiles: how many go to each column, their numbers, and the redraws while their
// drop would make a line. The redraw check runs up to a hundred times a turn on a board that
// stands still, so it works out once where each tile lands and then looks only at those cells.
#include <algorithm>
#include <array>
#include <numeric>
#include <stdexcept>

#include "core/GameCore.h"

namespace kolbrisk::core {

namespace {
// Redraws of a turn's next tiles while their drop would make a line, before they are kept.
constexpr int MAX_REDRAWS = 101;
}  // namespace

void GameCore::CreateNextTiles() {
    // Waiting tiles only ever stand in the rows above the board.
    for (int i = _board.Index(0, _rules.height); i < _board.Cells(); ++i) {
        if (_board[i].waiting) {
            return;  // a barrier kept the last ones waiting
        }
    }
    CountNextTilesPerColumn();
    for (int x = 0; x < _rules.width; ++x) {
        for (int y = _rules.height; y < _board.Rows(); ++y) {
            _board.Clear(_board.Index(x, y));
        }
    }
    const size_t first = _events.tiles.size();
    _nextTiles.clear();
    for (int x = 0; x < _rules.width; ++x) {
        for (int i = 0; i < _counts[static_cast<size_t>(x)]; ++i) {
            const int cell = _board.Index(x, _rules.height + i);
            const int32_t number = _random.Range(_minValue, _maxValue);
            MakeTile(cell, number, true);
            _nextTiles.push_back({cell, -1, x, 0, number});
        }
    }
    PrepareDropCheck();
    for (int redraw = 0; redraw < MAX_REDRAWS && NextTilesMatchAfterDrop(); ++redraw) {
        RedrawNextTiles();
    }
    // The redraws went to the check's own copy of the board; the tiles take the last of them.
    for (const NextTile& tile : _nextTiles) {
        _board.SetNumber(tile.cell, tile.number);
        EmitTile(_board[tile.cell].id, tile.cell, tile.number);
    }
    TurnEvent& e = Emit(TurnEventType::NextTiles);
    e.first = static_cast<uint16_t>(first);
    e.count = static_cast<uint16_t>(_events.tiles.size() - first);
}

// Each tile goes to the lowest column that still has room, ties broken by a fresh key per
// column for every tile, even when the first column takes it. That is the first column with
// room in the stable order of (height, key), so one pass finds it without sorting.
void GameCore::CountNextTilesPerColumn() {
    _board.ColumnHeights(_heights);
    std::copy(_heights.begin(), _heights.end(), _landing.begin());  // the board stands still
    std::fill(_counts.begin(), _counts.end(), 0);
    int* const heights = _heights.data();
    int* const counts = _counts.data();
    // The draws on a copy, which the compiler can keep in a register through the loop.
    Random random = _random;
    for (int i = 0; i < _newTiles; ++i) {
        int best = -1;
        int bestHeight = 0;
        int32_t bestKey = 0;
        for (int c = 0; c < _rules.width; ++c) {
            // Every column draws its key, full or not: the draws are part of the game.
            const int32_t key = random.Next();
            const int height = heights[c];
            if (counts[c] >= _rules.nextTilesHeight) {
                continue;
            }
            if (best < 0 || height < bestHeight || (height == bestHeight && key < bestKey)) {
                best = c;
                bestHeight = height;
                bestKey = key;
            }
        }
        if (best >= 0) {
            counts[best] += 1;
            heights[best] += 1;
        }
    }
    _random = random;
    if (std::accumulate(_counts.begin(), _counts.end(), 0) != _newTiles) {
        throw std::logic_error("Not enough new tiles created");
    }
}

// A redraw gives the waiting tiles new numbers in the order the first draw made them, where
// the check looks for them: in its copy of the board, at the cells they land on.
void GameCore::RedrawNextTiles() {
    for (NextTile& tile : _nextTiles) {
        tile.number = _random.Range(_minValue, _maxValue);
        if (tile.landing >= 0) {
            _numbers[static_cast<size_t>(tile.landing)] = tile.number;
        }
    }
}

// The board as it would be after the drop, in _numbers: each column's waiting tiles stacked from
// its height up, in their order. A tile landing at the top row or above stays outside the
// searched rows and plays no part. Only the landing cells change between redraws, so a line
// elsewhere is looked for once: on the board itself, where those cells are still empty.
void GameCore::PrepareDropCheck() {
    std::copy(_board.Numbers().begin(), _board.Numbers().end(), _numbers.begin());
    std::array<int, 64> stacked{};  // per column, the tiles already stacked
    for (NextTile& tile : _nextTiles) {
        _numbers[static_cast<size_t>(tile.cell)] = 0;
        const int i = stacked[static_cast<size_t>(tile.x)]++;
        const int row = _landing[static_cast<size_t>(tile.x)] + i;
        if (row > _rules.height + i) {
            // Only a lost tile stands above the board without waiting, and it ends the game.
            throw std::logic_error("A board tile above the waiting tiles");
        }
        if (row < _rules.height) {
            tile.landing = _board.Index(tile.x, row);
            tile.y = row;
        }
    }
    for (const NextTile& tile : _nextTiles) {
        if (tile.landing >= 0) {
            _numbers[static_cast<size_t>(tile.landing)] = tile.number;
        }
    }
    _restHasLine = _board.LineMarks(_rules.height, _lineMarks);
}

bool GameCore::NextTilesMatchAfterDrop() {
    if (_restHasLine) {
        return true;
    }
    return std::any_of(_nextTiles.begin(), _nextTiles.end(), [this](const NextTile& tile) {
        return tile.landing >= 0 &&
               LineFinder::AnyLineThrough(_numbers, _rules.width, _rules.height, tile.x, tile.y);
    });
}

}  // namespace kolbrisk::core
