// Why the real board after a turn differed from the swap search's prediction. The search leaves
// out two parts of the game's turn that can change the board; the swap is played again with
// each modelled as the game plays it, and the one that gives the real board explains it.
#pragma once

#include "core/RaisedTileDesignator.h"

#include <optional>
#include <string>

#include "core/GameCore.h"
#include "solver/SolverGrid.h"
#include "solver/SwapResult.h"
#include "solver/TurnState.h"

namespace kolbrisk::rules {
}

namespace kolbrisk::solver {

// A turn whose real board differed from the prediction, with what the prediction was made from.
struct WrongPrediction {
    int turn = 0;           // the turn that started on the real board
    std::string predicted;  // the dumps, as the solver grid writes them
    std::string actual;
    SolverBoard board;  // the board the swap was chosen on
    TurnState state;
    int tile1 = -1;  // the swap, as indices into board.tiles
    int tile2 = -1;
};

enum class MismatchCause {
    // An advance moved the thresholds up and a later merge of the turn reached the new one.
    AdvanceShift,
    // A next tile that dropped zero rows counted as fallen in a row line's choice.
    StillNextTiles,
    AdvanceShiftAndStillNextTiles,
    // Nothing left out explains it: a fault of the search.
    Fault,
};

// Compares the prediction of `swap`, chosen on `board` and `state`, with the game's board as the
// move left it, before the turn's new next tiles appeared. A wrong one is logged ("Turn N", "Wrong
// grid, should be:" and the predicted board) and returned for explaining; `turn` is the number
// the caller gives the turn.
std::optional<WrongPrediction> CheckPrediction(const core::GameCore& game, int turn,
                                               const SwapResult& swap, const SolverBoard& board,
                                               const TurnState& state);

MismatchCause ExplainMismatch(core::RaisedTileDesignator& raisedTileDesignator,
                              const WrongPrediction& wrong);

// A short name for reports.
const char* MismatchCauseName(MismatchCause cause);

}  // namespace kolbrisk::solver
