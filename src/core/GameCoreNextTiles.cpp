// Each turn's next tiles: how many go to each column, their numbers, and the redraws while their
// drop would make a line. The redraw check runs up to a hundred times a turn on a board that
// stands still, so it works out once where each tile lands and then looks only at those cells.
#include <algorithm>
#include <array>
#include <cstdint>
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
            _nextTiles.push_back({cell, -1, number, x, {}});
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
    // (height, key) as one number in the same order: the key, moved to 0 .. 2^32 - 1, below the
    // height. A full column ranks last: its rank, never negative, or-ed with all bits but the
    // sign's. The choice is made with masks, not branches: the keys are random, and a branch on
    // them is mispredicted half the time.
    constexpr int64_t FULL = INT64_MAX;
    for (int i = 0; i < _newTiles; ++i) {
        int best = -1;
        int64_t bestRank = FULL;
        for (int c = 0; c < _rules.width; ++c) {
            // Every column draws its key, full or not: the draws are part of the game.
            const int32_t key = random.Next();
            const int64_t full = counts[c] >= _rules.nextTilesHeight ? 1 : 0;
            const int64_t rank =
                ((int64_t{heights[c]} << 32) + (int64_t{key} - INT32_MIN)) | (-full & FULL);
            // Strictly lower: of equal ranks the first column wins.
            const int lower = rank < bestRank ? 1 : 0;
            best ^= (best ^ c) & -lower;
            bestRank = std::min(rank, bestRank);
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

// The board as it would be after the drop, in _numbers (and past its cells, a sentinel no number
// equals): each column's waiting tiles stacked from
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
            const int sentinel = _board.Cells();
            const auto at = [&](int x, int y) {
                // Negative ones become large as unsigned: one compare for each end.
                const bool inside =
                    (static_cast<unsigned>(x) < static_cast<unsigned>(_rules.width)) &
                    (static_cast<unsigned>(y) < static_cast<unsigned>(_rules.height));
                return inside ? _board.Index(x, y) : sentinel;
            };
            tile.around = {at(tile.x - 2, row), at(tile.x - 1, row), at(tile.x + 1, row),
                           at(tile.x + 2, row), at(tile.x, row - 2), at(tile.x, row - 1),
                           at(tile.x, row + 1), at(tile.x, row + 2)};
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
    // Three equal numbers in a line through a cell are one of three windows of its row or of its
    // column, each the cell and two others around it. Tested with plain & and |: the numbers are
    // random, and branches on them would be mispredicted.
    const int* n = _numbers.data();
    return std::any_of(_nextTiles.begin(), _nextTiles.end(), [n](const NextTile& tile) {
        if (tile.landing < 0) {
            return false;
        }
        const int v = tile.number;  // never the sentinel: numbers start at 1
        const std::array<int, 8>& a = tile.around;
        const auto is = [&](size_t k) { return static_cast<int>(n[a[k]] == v); };
        return ((is(0) & is(1)) | (is(1) & is(2)) | (is(2) & is(3)) | (is(4) & is(5)) |
                (is(5) & is(6)) | (is(6) & is(7))) != 0;
    });
}

}  // namespace kolbrisk::core
