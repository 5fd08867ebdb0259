// The turn simulation behind every candidate swap, on the solver grid, and the choice between it
// and the bitboard. It follows the game's merging, raised-tile choice, dropping, barrier and
// advance, except that it leaves out the advance bonus and the thresholds' shift, keeps next tiles
// without room as board tiles, and counts only next tiles that moved as dropped.
#include "solver/SwapsFinder.h"

#include <algorithm>
#include <iterator>
#include <stdexcept>
#include <string>

#include "engine/DevPause.h"
#include "engine/Log.h"

namespace kolbrisk::solver {

namespace {

void AppendCell(std::string& text, core::Cell cell) {
    text += '(';
    text += std::to_string(cell.x);
    text += ", ";
    text += std::to_string(cell.y);
    text += ')';
}

}  // namespace

SwapsFinder::SwapsFinder(core::RaisedTileDesignator& raisedTileDesignator)
    : _raisedTileDesignator(raisedTileDesignator) {}

// The bitboard plays the same turn; the solver grid serves what it does not do: the merge log,
// the designator's statistics, the left-out parts of the turn and boards above 64 cells.
bool SwapsFinder::UsesBitBoard(const SolverBoard& board) const {
    return !_plain && !_debug && _modelling == Modelling{} && !_raisedTileDesignator.countStats &&
           BitBoardTurn::Fits(board);
}

// A result for the next candidate, in a list entry of an earlier search when there is one, so its
// text and heights keep their storage.
SwapResult& SwapsFinder::NextResult(int tile1, int tile2) {
    if (_resultCount == _swapResults.size()) {
        _swapResults.emplace_back();
    }
    SwapResult& result = _swapResults[_resultCount++];
    result.Tile1 = tile1;
    result.Tile2 = tile2;
    result.ComboMultiplier1 = 0;
    result.Score1 = 0;
    result.ComboMultiplier2 = 0;
    result.Score2 = 0;
    result.RemainingTiles = 0;
    result.MaxHeight = 0;
    return result;
}

void SwapsFinder::FindOnBitBoard(const SolverBoard& board, const TurnState& state) {
    _bitBoard.Build(board, state);
    const int width = board.width;
    const int rows = board.height + board.nextTilesHeight;
    std::vector<int>& inRow = _inRow;
    std::vector<int>& inColumn = _inColumn;
    inRow.assign(static_cast<size_t>(rows), 0);
    inColumn.assign(static_cast<size_t>(width), 0);
    for (int y = 0; y < rows; ++y) {
        for (int x = 0; x < width; ++x) {
            const int tile = _bitBoard.BoardTileAt(x, y) >= 0 ? 1 : 0;
            inRow[y] += tile;
            inColumn[x] += tile;
        }
    }
    size_t candidates = 0;
    for (int y = 0; y < rows; ++y) {
        for (int x = 0; x < width; ++x) {
            if (_bitBoard.BoardTileAt(x, y) >= 0) {
                candidates += static_cast<size_t>(inRow[y] - 1 + inColumn[x] - 1);
            }
        }
    }
    _swapResults.reserve(_resultCount + candidates);
    // Both tiles in cell order: rows upwards, each from the left.
    auto trySwap = [&](core::Cell cell1, int tile1, core::Cell cell2) {
        const int tile2 = _bitBoard.BoardTileAt(cell2.x, cell2.y);
        if (tile2 >= 0 && tile2 != tile1) {
            _bitBoard.Simulate(cell1, cell2, NextResult(tile1, tile2));
        }
    };
    for (int y1 = 0; y1 < rows; ++y1) {
        for (int x1 = 0; x1 < width; ++x1) {
            const int tile1 = _bitBoard.BoardTileAt(x1, y1);
            if (tile1 < 0) {
                continue;
            }
            for (int y2 = 0; y2 < rows; ++y2) {
                if (y2 != y1) {
                    trySwap({x1, y1}, tile1, {x1, y2});
                    continue;
                }
                for (int x2 = 0; x2 < width; ++x2) {
                    trySwap({x1, y1}, tile1, {x2, y2});
                }
            }
        }
    }
}

void SwapsFinder::Prepare(const SolverBoard& board, const TurnState& state) {
    _state = state;
    _solverGrid.Build(board);
    _matchFinder.FindAll();
    std::span<const core::Cell> initialLines = _matchFinder.GetLineCells();
    _initialLineCells.assign(initialLines.begin(), initialLines.end());
    _initialLowestEmpty.resize(_solverGrid.Width);
    for (int x = 0; x < _solverGrid.Width; ++x) {
        _initialLowestEmpty[x] = LowestEmpty(x, 0);
    }
    _solverGrid.GetAll(_allTiles);
    _nextTiles.clear();
    std::copy_if(_allTiles.begin(), _allTiles.end(), std::back_inserter(_nextTiles),
                 [](const SolverTile* tile) { return tile->nextTile; });
}

std::span<const SwapResult> SwapsFinder::Find(const SolverBoard& board, const TurnState& state) {
    _resultCount = 0;
    if (UsesBitBoard(board)) {
        FindOnBitBoard(board, state);
    } else {
        FindOnSolverGrid(board, state);
    }
    return {_swapResults.data(), _resultCount};
}

void SwapsFinder::FindOnSolverGrid(const SolverBoard& board, const TurnState& state) {
    Prepare(board, state);
    const std::vector<SolverTile*>& all = _allTiles;
    auto isCandidate = [](const SolverTile* tile1, const SolverTile* tile2) {
        return !tile1->nextTile && !tile2->nextTile && tile1 != tile2 &&
               (tile1->position.x == tile2->position.x || tile1->position.y == tile2->position.y);
    };
    size_t candidates = 0;
    for (const SolverTile* tile1 : all) {
        for (const SolverTile* tile2 : all) {
            candidates += isCandidate(tile1, tile2) ? 1 : 0;
        }
    }
    _swapResults.reserve(_resultCount + candidates);
    for (SolverTile* tile1 : all) {
        for (SolverTile* tile2 : all) {
            if (isCandidate(tile1, tile2)) {
                TrySwap(*tile1, *tile2, NextResult(tile1->Tile, tile2->Tile));
            }
        }
    }
}

SwapResult SwapsFinder::Simulate(const SolverBoard& board, const TurnState& state, int tile1,
                                 int tile2) {
    Prepare(board, state);
    SolverTile* solverTile1 = nullptr;
    SolverTile* solverTile2 = nullptr;
    for (SolverTile* tile : _allTiles) {
        solverTile1 = tile->Tile == tile1 ? tile : solverTile1;
        solverTile2 = tile->Tile == tile2 ? tile : solverTile2;
    }
    if (solverTile1 == nullptr || solverTile2 == nullptr || solverTile1 == solverTile2) {
        throw std::invalid_argument("Not a swap of two tiles on the grid");
    }
    SwapResult result(tile1, tile2);
    TrySwap(*solverTile1, *solverTile2, result);
    return result;
}

void SwapsFinder::TrySwap(SolverTile& tile1, SolverTile& tile2, SwapResult& result) {
    _advanceAt = _state.nextAdvanceAt;
    _removeNumber = _state.nextRemoveNumber;
    _swappedTile1 = &tile1;
    _swappedTile2 = &tile2;
    _solverGrid.Swap(tile1, tile2);
    _seeds.assign(_initialLineCells.begin(), _initialLineCells.end());
    _seeds.push_back(tile1.position);
    _seeds.push_back(tile2.position);
    _lowestEmpty.assign(_initialLowestEmpty.begin(), _initialLowestEmpty.end());
    Merge(result);
    _solverGrid.DumpAsString(_dump);
    result.DumpedGrid = _dump;  // one allocation of the exact size
    _solverGrid.Reset();
}

void SwapsFinder::Merge(SwapResult& result) {
    _droppedTiles.clear();
    _multiplier = 0;
    _score = 0;
    _preferSwappedTilesInRaising = true;
    MergeAndDrop();
    result.ComboMultiplier1 = _multiplier;
    result.Score1 = _multiplier * _score;

    // A standing barrier blocks this turn's drop, and so does one this combo raises: m merges
    // fill m combo points and a full row raises a barrier.
    bool barrierRaised = _multiplier >= 2 && _multiplier + _state.filledPoints >= _state.points;
    if (_state.barriers > 0 || barrierRaised) {
        result.ComboMultiplier2 = 0;  // the drop is not played
        result.Score2 = 0;
        Record(result);  // the next tiles still wait and are not counted
        return;
    }

    _multiplier = 0;
    _score = 0;
    DropTiles(true);
    // The swapped tiles stay preferred into this phase when the swap phase merged nothing.
    MergeAndDrop();
    result.ComboMultiplier2 = _multiplier;
    result.Score2 = _multiplier * _score;
    Record(result);  // the board after the last simulated phase
}

void SwapsFinder::Record(SwapResult& result) const {
    result.MaxHeight = _solverGrid.GetMaxHeight();
    _solverGrid.GetHeights(result.Heights);
    result.RemainingTiles = _solverGrid.GetPlayableTilesCount();
}

void SwapsFinder::MergeAndDrop() {
    _mergedSomething = false;
    MergeAllGroups();
    while (_mergedSomething) {
        _preferSwappedTilesInRaising = false;
        DropTiles(false);
        _mergedSomething = false;
        MergeAllGroups();
    }
    _lastRaisedTile = nullptr;
}

// One group at a time with a fresh search after each, since a merge changes the board.
void SwapsFinder::MergeAllGroups() {
    int searches = 0;
    while (true) {
        searches += 1;
        if (searches > MAX_SEARCHES_PER_PASS) {
            // Every merge removes at least two tiles, so the pass still ends; this flags a fault.
            engine::Log("Too many iterations");
            engine::RequestDevPause();
        }
        std::span<const Group> groups = _matchFinder.FindAllThrough(_seeds);
        if (groups.empty()) {
            return;
        }
        _mergedSomething = true;
        // A merge changes the raised tile's number and only empties other cells, so any new line
        // runs through the raised tile or is what is left of a line the search met.
        SeedWithLastLines();
        SolverTile& raised = MergeGroup(groups[0]);  // the lowest number
        _seeds.push_back(raised.position);
    }
}

void SwapsFinder::SeedWithLastLines() {
    std::span<const core::Cell> lines = _matchFinder.GetLineCells();
    _seeds.assign(lines.begin(), lines.end());
}

SolverTile& SwapsFinder::MergeGroup(const Group& tiles) {
    _multiplier += 1;
    _score += static_cast<int>(tiles.size()) * tiles[0]->number;
    SolverTile& raised = GetRaisedTile(tiles);
    raised.number += 1;
    _lastRaisedTile = &raised;
    if (_debug) {
        LogMerge(tiles, raised);
    }
    for (SolverTile* tile : tiles) {
        if (tile != &raised) {
            RemoveFromGrid(*tile);
        }
    }
    if (raised.number == _advanceAt) {
        RemoveNumbersAtAdvance();
        if (_modelling.advanceShifts) {
            _advanceAt += 1;
            _removeNumber += 1;
        }
    }
    return raised;
}

SolverTile& SwapsFinder::GetRaisedTile(const Group& tiles) {
    _groupCells.clear();
    for (const SolverTile* tile : tiles) {
        _groupCells.push_back(tile->position);
    }
    _preferredCells.clear();
    if (_lastRaisedTile != nullptr) {
        _preferredCells.push_back(_lastRaisedTile->position);
    }
    if (_preferSwappedTilesInRaising) {
        _preferredCells.push_back(_swappedTile1->position);
        _preferredCells.push_back(_swappedTile2->position);
    }
    _droppedCells.clear();
    for (const SolverTile* tile : _droppedTiles) {
        _droppedCells.push_back(tile->position);
    }
    core::Cell cell = _raisedTileDesignator.Designate(_groupCells, _preferredCells, _droppedCells);
    for (SolverTile* tile : tiles) {
        if (tile->position == cell) {
            return *tile;
        }
    }
    throw std::logic_error("Designated cell is not in the group");
}

// Board tiles and waiting next tiles alike, in cell order.
void SwapsFinder::RemoveNumbersAtAdvance() {
    for (int y = 0; y < _solverGrid.Height; ++y) {
        for (int x = 0; x < _solverGrid.Width; ++x) {
            const SolverTile* tile = _solverGrid.Get(x, y);
            if (tile != nullptr && tile->number == _removeNumber) {
                RemoveFromGrid(*tile);
            }
        }
    }
}

// Tiles whose next-tile flag is `nextTiles` fall until they rest on a tile or the bottom row;
// the others stay and hold up what lands on them. Nothing below a column's lowest empty cell can
// fall, so each column is settled from there up. The cells are those that sweeping single-row
// moves until nothing moves would give, and the fallen tiles are listed in the order such sweeps
// first move them: by their old row, then by column.
void SwapsFinder::DropTiles(bool nextTiles) {
    _droppedTiles.clear();
    _falls.clear();
    // The last search found nothing, so new lines run through tiles that fell or landed.
    _seeds.clear();
    for (int x = 0; x < _solverGrid.Width; ++x) {
        // Next tiles that stay are found only by looking below the lowest gap too.
        const bool stillOnesFall = nextTiles && _modelling.stillNextTilesFall;
        int from = stillOnesFall ? 0 : _lowestEmpty[x];
        int landing = from;
        for (int y = from; y < _solverGrid.Height; ++y) {
            SolverTile* tile = _solverGrid.Get(x, y);
            if (tile == nullptr) {
                continue;
            }
            if (tile->nextTile != nextTiles) {
                landing = y + 1;
                continue;
            }
            if (landing != y) {
                _solverGrid.Set(x, y, nullptr);
                tile->position.y = landing;
                _solverGrid.Set(x, landing, tile);  // the cell is known to be empty
                _falls.push_back({y, tile});
                if (!nextTiles) {  // fallen next tiles are seeded with the others below
                    _seeds.push_back({x, landing});
                }
            } else if (nextTiles && _modelling.stillNextTilesFall) {
                _falls.push_back({y, tile});
            }
            landing += 1;
        }
        _lowestEmpty[x] = LowestEmpty(x, from);
    }
    // Insertion sort: stable, and no buffer to allocate for the few tiles of a drop.
    auto before = [](const Fall& a, const Fall& b) {
        return a.fromRow != b.fromRow ? a.fromRow < b.fromRow
                                      : a.tile->position.x < b.tile->position.x;
    };
    for (size_t i = 1; i < _falls.size(); ++i) {
        for (size_t j = i; j > 0 && before(_falls[j], _falls[j - 1]); --j) {
            std::swap(_falls[j], _falls[j - 1]);
        }
    }
    for (const Fall& fall : _falls) {
        _droppedTiles.push_back(fall.tile);
    }
    if (nextTiles) {
        // From now on every tile counts as a board tile, also one that found no room. Only the
        // waiting tiles of the built board can still be next tiles; an advance may have removed
        // some of them.
        for (SolverTile* tile : _nextTiles) {
            if (tile->nextTile && _solverGrid.Get(tile->position.x, tile->position.y) == tile) {
                tile->nextTile = false;
                _seeds.push_back(tile->position);
            }
        }
    }
}

// The lowest empty row of the column at or above `from`, or the grid's height when it is full.
int SwapsFinder::LowestEmpty(int x, int from) const {
    int y = from;
    while (y < _solverGrid.Height && _solverGrid.Get(x, y) != nullptr) {
        y += 1;
    }
    return y;
}

// Empties the tile's cell and remembers how low its column has a gap now.
void SwapsFinder::RemoveFromGrid(const SolverTile& tile) {
    _solverGrid.Remove(tile);
    int& lowest = _lowestEmpty[tile.position.x];
    lowest = std::min(lowest, tile.position.y);
}

void SwapsFinder::LogMerge(const Group& tiles, const SolverTile& raised) const {
    std::string line = "Merging ";
    for (size_t i = 0; i < tiles.size(); ++i) {
        if (i > 0) {
            line += ", ";
        }
        AppendCell(line, tiles[i]->position);
    }
    line += " into ";
    AppendCell(line, raised.position);
    engine::Log(line);
}

}  // namespace kolbrisk::solver
