// Evaluates every possible swap of the current turn by playing the whole turn on the solver's copy
// of the board: the swap, the merges and settling, the drop of the waiting next tiles and the
// merges the drop causes. The game is only read, never changed.
#pragma once

#include <string>
#include <vector>

#include "rules/Cell.h"
#include "rules/RaisedTileDesignator.h"
#include "solver/MatchFinder.h"
#include "solver/SolverGrid.h"
#include "solver/SwapResult.h"

namespace kolbrisk::solver {

// The game values a search reads, taken at the start of the turn.
struct TurnState {
    int barriers = 0;          // raised barriers not yet used
    int filledPoints = 0;      // combo points filled in the current row
    int points = 0;            // combo points in a full row
    int nextAdvanceAt = 0;     // a merge raising a tile to this number advances
    int nextRemoveNumber = 0;  // the number whose tiles that advance removes
};

class SwapsFinder {
public:
    // Raised tiles are chosen by the game's own designator, so the solver predicts its choices.
    explicit SwapsFinder(rules::RaisedTileDesignator& raisedTileDesignator);

    SwapsFinder(const SwapsFinder&) = delete;
    SwapsFinder& operator=(const SwapsFinder&) = delete;

    // One result per ordered pair of board tiles sharing a row or a column, in cell order of the
    // first tile, then of the second. Call it at rest, after the turn's next tiles were created.
    std::vector<SwapResult> Find(const SolverBoard& board, const TurnState& state);

    // Logs every simulated merge.
    void SetDebug(bool debug) { _debug = debug; }

    // The copy of the board of the latest search, back in its built state after every candidate.
    const SolverGrid& GetSolverGrid() const { return _solverGrid; }

private:
    void TrySwap(SolverTile& tile1, SolverTile& tile2, SwapResult& result);
    void Merge(SwapResult& result);
    void Record(SwapResult& result) const;
    void MergeAndDrop();
    void MergeAllGroups();
    SolverTile& MergeGroup(const Group& tiles);
    SolverTile& GetRaisedTile(const Group& tiles);
    void RemoveNumbersAtAdvance();
    void DropTiles(bool nextTiles);
    int LowestEmpty(int x, int from) const;
    void RemoveFromGrid(const SolverTile& tile);
    void LogMerge(const Group& tiles, const SolverTile& raised) const;
    void SeedWithLastLines();

    rules::RaisedTileDesignator& _raisedTileDesignator;
    TurnState _state;
    SolverGrid _solverGrid;
    MatchFinder _matchFinder{_solverGrid};

    SolverTile* _swappedTile1 = nullptr;
    SolverTile* _swappedTile2 = nullptr;
    SolverTile* _lastRaisedTile = nullptr;
    std::vector<SolverTile*> _droppedTiles;
    bool _mergedSomething = false;
    bool _preferSwappedTilesInRaising = false;
    int _multiplier = 0;
    int _score = 0;
    bool _debug = false;

    // Every line of three on the grid passes through one of these cells: the cells changed since
    // the last search and the lines that search met. Searching only there gives the same groups
    // as searching the whole grid, at a fraction of the cost.
    std::vector<rules::Cell> _seeds;
    std::vector<rules::Cell> _initialLineCells;  // lines of the board before any swap
    // Per column, the lowest empty row (the height when full): nothing below it can fall.
    std::vector<int> _lowestEmpty;
    std::vector<int> _initialLowestEmpty;
    std::vector<SolverTile*> _nextTiles;  // the built board's waiting next tiles

    // The latest drop's fallen tiles with the rows they fell from, to be put in sweep order.
    struct Fall {
        int fromRow;
        SolverTile* tile;
    };
    std::vector<Fall> _falls;
    std::string _dump;  // reused for every candidate's dump

    // Cell lists handed to the designator, kept between merges so that merging does not allocate.
    std::vector<rules::Cell> _groupCells;
    std::vector<rules::Cell> _preferredCells;
    std::vector<rules::Cell> _droppedCells;
};

}  // namespace kolbrisk::solver
