// The turn simulation behind every candidate swap. It follows the game's merging, raised-tile
// choice, dropping, barrier and advance, except that it leaves out the advance bonus and the
// thresholds' shift, keeps next tiles without room as board tiles, and counts only next tiles that
// moved as dropped.
#include "solver/SwapsFinder.h"

#include <algorithm>
#include <iterator>
#include <stdexcept>
#include <string>

#include "engine/Log.h"

namespace kolbrisk::solver {

namespace {

// Searches in one merge pass after which the pass is suspected of running away.
constexpr int MAX_SEARCHES = 100;

void AppendCell(std::string& text, rules::Cell cell) {
    text += '(';
    text += std::to_string(cell.x);
    text += ", ";
    text += std::to_string(cell.y);
    text += ')';
}

}  // namespace

SwapsFinder::SwapsFinder(rules::RaisedTileDesignator& raisedTileDesignator)
    : _raisedTileDesignator(raisedTileDesignator) {}

std::vector<SwapResult> SwapsFinder::Find(const SolverBoard& board, const TurnState& state) {
    _state = state;
    _solverGrid = SolverGrid(board);
    _matchFinder.FindAll();
    std::span<const rules::Cell> initialLines = _matchFinder.GetLineCells();
    _initialLineCells.assign(initialLines.begin(), initialLines.end());
    _initialLowestEmpty.resize(_solverGrid.Width);
    for (int x = 0; x < _solverGrid.Width; ++x) {
        _initialLowestEmpty[x] = LowestEmpty(x, 0);
    }

    const std::vector<SolverTile*> all = _solverGrid.GetAll();
    _nextTiles.clear();
    std::copy_if(all.begin(), all.end(), std::back_inserter(_nextTiles),
                 [](const SolverTile* tile) { return tile->nextTile; });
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
    std::vector<SwapResult> swapResults;
    swapResults.reserve(candidates);
    for (SolverTile* tile1 : all) {
        for (SolverTile* tile2 : all) {
            if (isCandidate(tile1, tile2)) {
                TrySwap(*tile1, *tile2, swapResults.emplace_back(tile1->Tile, tile2->Tile));
            }
        }
    }
    return swapResults;
}

void SwapsFinder::TrySwap(SolverTile& tile1, SolverTile& tile2, SwapResult& result) {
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
        if (searches > MAX_SEARCHES) {
            // Every merge removes at least two tiles, so the pass still ends; this flags a fault.
            engine::Log("Too many iterations");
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
    std::span<const rules::Cell> lines = _matchFinder.GetLineCells();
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
    if (raised.number == _state.nextAdvanceAt) {
        RemoveNumbersAtAdvance();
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
    rules::Cell cell = _raisedTileDesignator.Designate(_groupCells, _preferredCells, _droppedCells);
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
            if (tile != nullptr && tile->number == _state.nextRemoveNumber) {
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
        int from = _lowestEmpty[x];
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
