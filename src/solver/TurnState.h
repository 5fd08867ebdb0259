// The game values a turn's simulation reads besides the board: the barrier, the combo points and
// the advance thresholds, all taken at the start of the turn.
#pragma once

namespace kolbrisk::solver {

struct TurnState {
    int barriers = 0;          // raised barriers not yet used
    int filledPoints = 0;      // combo points filled in the current row
    int points = 0;            // combo points in a full row
    int nextAdvanceAt = 0;     // a merge raising a tile to this number advances
    int nextRemoveNumber = 0;  // the number whose tiles that advance removes
};

// Searches in one merge pass after which a simulation is suspected of running away: every merge
// removes at least two tiles, so a board of a few dozen tiles never needs as many.
inline constexpr int MAX_SEARCHES_PER_PASS = 100;

}  // namespace kolbrisk::solver
