// The copy from a game core into the solver's records, so that the solver can play a game that
// has no screen: self-play, and any tool that asks the solver for a move.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "core/GameCore.h"
#include "solver/SolverGrid.h"
#include "solver/TurnState.h"

namespace kolbrisk::solver {

// The tiles in the order they were made, as the game screen keeps them; tiles whose ids are in
// `leaveOut` are left out.
SolverBoard ReadBoard(const core::GameCore& game, std::span<const int32_t> leaveOut = {});
// The same into `board`, whose tile list keeps its storage: a warm board is read without
// allocating.
void ReadBoard(const core::GameCore& game, SolverBoard& board,
               std::span<const int32_t> leaveOut = {});
TurnState ReadTurnState(const core::GameCore& game);
// The tiles a turn drew for the next turn: the solver checks its prediction on the board as the
// move left it, before they appeared.
std::vector<int32_t> NewNextTiles(const core::TurnEvents& turn);

}  // namespace kolbrisk::solver
