// One 32-bit fingerprint of everything a game's outcome depends on at a turn boundary, so that two
// ways of playing the same moves can be compared turn by turn without storing whole boards.
#pragma once

#include <cstdint>
#include <span>

namespace kolbrisk::verify {

struct StateSnapshot {
    // Every cell, rows from the bottom, next-tile rows included: 0 when empty, else
    // number × 2 + 1 for a tile still waiting to drop, number × 2 for one on the board.
    std::span<const int> cells;
    int score = 0;
    int checkScore = 0;
    int checkMax = 0;
    int barriers = 0;
    int filledPoints = 0;
    int nextAdvanceAt = 0;
    int nextRemoveNumber = 0;
    int newTiles = 0;
    int minValue = 0;
    int maxValue = 0;
    int64_t randomState = 0;
    bool gameOver = false;
    int turns = 0;
    int lastTurnScore = 0;
};

// FNV-1a over the fields as little-endian words, in the order declared.
uint32_t HashState(const StateSnapshot& state);

}  // namespace kolbrisk::verify
