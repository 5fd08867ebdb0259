// The turn simulation behind every candidate swap. It follows the game's merging, raised-tile
// choice, dropping, barrier and advance, except that it leaves out the advance bonus and the
// thresholds' shift, keeps next tiles without room as board tiles, and counts only next tiles that
// moved as dropped.
#include "solver/SwapsFinder.h"

#include <algorithm>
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
    std::vector<SwapResult> swapResults;
    const std::vector<SolverTile*> all = _solverGrid.GetAll();
    for (SolverTile* tile1 : all) {
        for (SolverTile* tile2 : all) {
            if (tile1->nextTile || tile2->nextTile || tile1 == tile2) {
                continue;
            }
            if (tile1->position.x != tile2->position.x && tile1->position.y != tile2->position.y) {
                continue;
            }
            TrySwap(*tile1, *tile2, swapResults.emplace_back(tile1->Tile, tile2->Tile));
        }
    }
    return swapResults;
}

void SwapsFinder::TrySwap(SolverTile& tile1, SolverTile& tile2, SwapResult& result) {
    _swappedTile1 = &tile1;
    _swappedTile2 = &tile2;
    _solverGrid.Swap(tile1, tile2);
    Merge(result);
    _solverGrid.DumpAsString(result.DumpedGrid);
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
    Record(result);  // the next tiles still wait and are not counted

    // A standing barrier blocks this turn's drop, and so does one this combo raises: m merges
    // fill m combo points and a full row raises a barrier.
    bool barrierRaised = _multiplier >= 2 && _multiplier + _state.filledPoints >= _state.points;
    if (_state.barriers > 0 || barrierRaised) {
        return;
    }

    _multiplier = 0;
    _score = 0;
    DropTiles(true);
    // The swapped tiles stay preferred into this phase when the swap phase merged nothing.
    MergeAndDrop();
    result.ComboMultiplier2 = _multiplier;
    result.Score2 = _multiplier * _score;
    Record(result);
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
        std::span<const Group> groups = _matchFinder.FindAll();
        if (groups.empty()) {
            return;
        }
        _mergedSomething = true;
        MergeGroup(groups[0]);  // the lowest number
    }
}

void SwapsFinder::MergeGroup(const Group& tiles) {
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
            _solverGrid.Remove(*tile);
        }
    }
    if (raised.number == _state.nextAdvanceAt) {
        RemoveNumbersAtAdvance();
    }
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
                _solverGrid.Remove(*tile);
            }
        }
    }
}

// Sweeps bottom-up moving tiles one row into an empty cell below until nothing moves; a sweep
// lowers a whole stack above a gap by one row. Only tiles whose next-tile flag is `nextTiles` move.
void SwapsFinder::DropTiles(bool nextTiles) {
    _droppedTiles.clear();
    bool moved = true;
    while (moved) {
        moved = false;
        for (int y = 0; y < _solverGrid.Height - 1; ++y) {
            for (int x = 0; x < _solverGrid.Width; ++x) {
                if (_solverGrid.Get(x, y) != nullptr) {
                    continue;
                }
                SolverTile* tile = _solverGrid.Get(x, y + 1);
                if (tile == nullptr || tile->nextTile != nextTiles) {
                    continue;
                }
                _solverGrid.Remove(*tile);
                tile->position.y -= 1;
                _solverGrid.Put(*tile);
                moved = true;
                if (std::find(_droppedTiles.begin(), _droppedTiles.end(), tile) ==
                    _droppedTiles.end()) {
                    _droppedTiles.push_back(tile);
                }
            }
        }
    }
    if (nextTiles) {
        // From now on every tile counts as a board tile, also one that found no room.
        for (int y = 0; y < _solverGrid.Height; ++y) {
            for (int x = 0; x < _solverGrid.Width; ++x) {
                if (SolverTile* tile = _solverGrid.Get(x, y)) {
                    tile->nextTile = false;
                }
            }
        }
    }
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
