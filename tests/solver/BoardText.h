// Solver boards written as text for the tests: rows top first, one character per cell, "." for an
// empty cell, "1"-"9" and "a"-"z" (10-35) for numbers; rows from `height` up hold next tiles.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/Cell.h"
#include "solver/SolverGrid.h"
#include "solver/SwapResult.h"

namespace kolbrisk::solver::test {

inline int NumberOf(char c) {
    return c >= 'a' ? 10 + (c - 'a') : c - '0';
}

// Tiles are listed in cell order, bottom row first.
inline SolverBoard BoardFromRows(int height, const std::vector<std::string>& rows) {
    SolverBoard board;
    board.width = static_cast<int>(rows.at(0).size());
    board.height = height;
    board.nextTilesHeight = static_cast<int>(rows.size()) - height;
    for (int y = 0; y < static_cast<int>(rows.size()); ++y) {
        const std::string& row = rows[rows.size() - 1 - y];
        for (int x = 0; x < board.width; ++x) {
            if (row.at(x) != '.') {
                board.tiles.push_back({x, y, NumberOf(row[x]), y >= height});
            }
        }
    }
    return board;
}

// The index in the board's tile list of the tile at the cell, or -1.
inline int TileAt(const SolverBoard& board, core::Cell cell) {
    for (size_t i = 0; i < board.tiles.size(); ++i) {
        if (board.tiles[i].x == cell.x && board.tiles[i].y == cell.y) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

inline std::string Dump(const std::vector<std::string>& rows) {
    std::string text;
    for (const std::string& row : rows) {
        text += row + "\n";
    }
    return text;
}

}  // namespace kolbrisk::solver::test
