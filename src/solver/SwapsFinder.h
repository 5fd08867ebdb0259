// Evaluates every possible swap of the current turn by playing the whole turn on the solver's copy
// of the board: the swap, the merges and settling, the drop of the waiting next tiles and the
// merges the drop causes. The game is only read, never changed.
#pragma once

#include <span>
#include <string>
#include <vector>

#include "core/Cell.h"
#include "core/RaisedTileDesignator.h"
#include "solver/BitBoardTurn.h"
#include "solver/MatchFinder.h"
#include "solver/SolverGrid.h"
#include "solver/SwapResult.h"
#include "solver/TurnState.h"

namespace kolbrisk::solver {

// Parts of the game's turn that the simulation leaves out, each of which can be played as the
// game plays it, to tell whether it explains a wrong prediction.
struct Modelling {
    // An advance moves the next advance and the next removed number up by one.
    bool advanceShifts = false;
    // Next tiles that drop zero rows count as fallen for the raised-tile choice.
    bool stillNextTilesFall = false;

    friend bool operator==(const Modelling&, const Modelling&) = default;
};

class SwapsFinder {
public:
    // Raised tiles are chosen by the game's own designator, so the solver predicts its choices.
    explicit SwapsFinder(core::RaisedTileDesignator& raisedTileDesignator);

    SwapsFinder(const SwapsFinder&) = delete;
    SwapsFinder& operator=(const SwapsFinder&) = delete;

    // One result per ordered pair of board tiles sharing a row or a column, in cell order of the
    // first tile, then of the second. Call it at rest, after the turn's next tiles were created.
    // The list is valid until the next search, which reuses its entries: in steady state a search
    // allocates nothing.
    std::span<const SwapResult> Find(const SolverBoard& board, const TurnState& state);

    // The result of the one candidate that swaps the tiles with these indices in `board`.
    SwapResult Simulate(const SolverBoard& board, const TurnState& state, int tile1, int tile2);

    // Logs every simulated merge.
    void SetDebug(bool debug) { _debug = debug; }
    // Plays the left-out parts of the turn as the game does; only for explaining predictions.
    void SetModelling(Modelling modelling) { _modelling = modelling; }
    // Plays every candidate on the solver grid even where the faster bitboard would do; the
    // plain simulation is the reference the bitboard is checked against.
    void SetPlainSimulation(bool plain) { _plain = plain; }

    // The copy of the board of the latest search played on the solver grid, back in its built
    // state after every candidate.
    const SolverGrid& GetSolverGrid() const { return _solverGrid; }

private:
    bool UsesBitBoard(const SolverBoard& board) const;
    void FindOnBitBoard(const SolverBoard& board, const TurnState& state);
    void FindOnSolverGrid(const SolverBoard& board, const TurnState& state);
    SwapResult& NextResult(int tile1, int tile2);
    void Prepare(const SolverBoard& board, const TurnState& state);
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

    core::RaisedTileDesignator& _raisedTileDesignator;
    TurnState _state;
    // The results: the first _resultCount are the latest search's, the rest keep their storage.
    std::vector<SwapResult> _swapResults;
    size_t _resultCount = 0;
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
    bool _plain = false;
    Modelling _modelling;
    int _advanceAt = 0;  // the candidate's advance thresholds
    int _removeNumber = 0;
    BitBoardTurn _bitBoard{_raisedTileDesignator};

    // Every line of three on the grid passes through one of these cells: the cells changed since
    // the last search and the lines that search met. Searching only there gives the same groups
    // as searching the whole grid, at a fraction of the cost.
    std::vector<core::Cell> _seeds;
    std::vector<core::Cell> _initialLineCells;  // lines of the board before any swap
    // Per column, the lowest empty row (the height when full): nothing below it can fall.
    std::vector<int> _lowestEmpty;
    std::vector<int> _initialLowestEmpty;
    std::vector<SolverTile*> _allTiles;   // the built board's tiles in cell order
    std::vector<SolverTile*> _nextTiles;  // the built board's waiting next tiles
    // Board tiles per row and per column of the bitboard search, to size the result list.
    std::vector<int> _inRow;
    std::vector<int> _inColumn;

    // The latest drop's fallen tiles with the rows they fell from, to be put in sweep order.
    struct Fall {
        int fromRow;
        SolverTile* tile;
    };
    std::vector<Fall> _falls;
    std::string _dump;  // reused for every candidate's dump

    // Cell lists handed to the designator, kept between merges so that merging does not allocate.
    std::vector<core::Cell> _groupCells;
    std::vector<core::Cell> _preferredCells;
    std::vector<core::Cell> _droppedCells;
};

}  // namespace kolbrisk::solver
