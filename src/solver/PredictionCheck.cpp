// The swap played again: first as the search played it, which must give the prediction, then
// with the left-out parts of the turn, one and both, until one gives the real board.
#include "solver/PredictionCheck.h"

#include "core/RaisedTileDesignator.h"
#include "engine/Log.h"
#include "solver/CoreBoard.h"
#include "solver/SwapsFinder.h"

namespace kolbrisk::solver {

std::optional<WrongPrediction> CheckPrediction(const core::GameCore& game, int turn,
                                               const SwapResult& swap, const SolverBoard& board,
                                               const TurnState& state) {
    const std::string actual =
        SolverGrid(ReadBoard(game, NewNextTiles(game.LastTurn()))).DumpAsString();
    if (actual == swap.DumpedGrid) {
        return std::nullopt;
    }
    engine::Log("Turn " + std::to_string(turn));
    engine::Log("Wrong grid, should be:");
    engine::Log(swap.DumpedGrid);
    return WrongPrediction{turn, swap.DumpedGrid, actual, board, state, swap.Tile1, swap.Tile2};
}

MismatchCause ExplainMismatch(core::RaisedTileDesignator& raisedTileDesignator,
                              const WrongPrediction& wrong) {
    SwapsFinder finder(raisedTileDesignator);
    const auto play = [&](Modelling modelling) {
        finder.SetModelling(modelling);
        return finder.Simulate(wrong.board, wrong.state, wrong.tile1, wrong.tile2).DumpedGrid;
    };
    if (play({}) != wrong.predicted) {
        return MismatchCause::Fault;  // the prediction itself cannot be played again
    }
    struct Case {
        Modelling modelling;
        MismatchCause cause;
    };
    const Case cases[] = {
        {{.advanceShifts = true}, MismatchCause::AdvanceShift},
        {{.stillNextTilesFall = true}, MismatchCause::StillNextTiles},
        {{.advanceShifts = true, .stillNextTilesFall = true},
         MismatchCause::AdvanceShiftAndStillNextTiles},
    };
    for (const Case& c : cases) {
        if (play(c.modelling) == wrong.actual) {
            return c.cause;
        }
    }
    return MismatchCause::Fault;
}

const char* MismatchCauseName(MismatchCause cause) {
    switch (cause) {
        case MismatchCause::AdvanceShift:
            return "advance thresholds shifted within the turn";
        case MismatchCause::StillNextTiles:
            return "next tiles that fell zero rows counted as fallen";
        case MismatchCause::AdvanceShiftAndStillNextTiles:
            return "both";
        case MismatchCause::Fault:
            return "fault";
    }
    return "fault";
}

}  // namespace kolbrisk::solver
