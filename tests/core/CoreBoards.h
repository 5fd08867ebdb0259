// Boards for the game core's rule tests, laid out as text so that a case shows its board: one
// string per row, the top row first, "." for an empty cell, a digit for a number and "A" for a
// number too big for a digit. Rows from the board's height up hold waiting tiles.
#pragma once

#include <string>
#include <vector>

#include "core/GameSave.h"
#include "core/TileSave.h"
#include "core/TurnEvents.h"

namespace kolbrisk::core::testing {

// The cell index of (x, y) on the six-wide board.
constexpr int At(int x, int y) {
    return x + y * 6;
}

inline std::vector<TileSave> Lay(const std::vector<std::string>& rows, int big = 0) {
    std::vector<TileSave> tiles;
    for (size_t r = 0; r < rows.size(); ++r) {
        const int y = static_cast<int>(rows.size() - 1 - r);
        for (size_t x = 0; x < rows[r].size(); ++x) {
            const char c = rows[r][x];
            if (c != '.') {
                tiles.push_back({static_cast<int>(x), y, c == 'A' ? big : c - '0'});
            }
        }
    }
    return tiles;
}

// A game saved at the start of a turn at `score`, on a board without waiting tiles unless the
// rows hold some.
inline GameSave SaveOf(const std::vector<std::string>& rows, int score = 0, int big = 0) {
    GameSave save;
    save.Seed = 1;
    save.RandomState = 1;
    save.Score = score;
    save.Tiles = Lay(rows, big);
    return save;
}

// The events of one kind, in the order the turn made them.
inline std::vector<TurnEvent> EventsOf(const TurnEvents& turn, TurnEventType type) {
    std::vector<TurnEvent> found;
    for (const TurnEvent& e : turn.events) {
        if (e.type == type) {
            found.push_back(e);
        }
    }
    return found;
}

}  // namespace kolbrisk::core::testing
