// The core's cells read tile by tile, ordered by the ids that record the order tiles were made.
#include "solver/CoreBoard.h"

#include <algorithm>
#include <vector>

namespace kolbrisk::solver {

SolverBoard ReadBoard(const core::GameCore& game, std::span<const int32_t> leaveOut) {
    SolverBoard board;
    ReadBoard(game, board, leaveOut);
    return board;
}

void ReadBoard(const core::GameCore& game, SolverBoard& board, std::span<const int32_t> leaveOut) {
    const core::Board& cells = game.Cells();
    board.width = cells.width;
    board.height = cells.height;
    board.nextTilesHeight = cells.nextHeight;
    board.tiles.clear();
    for (int i = 0; i < cells.Cells(); ++i) {
        const core::CoreTile& tile = cells[i];
        if (tile && std::find(leaveOut.begin(), leaveOut.end(), tile.id) == leaveOut.end()) {
            board.tiles.push_back({cells.X(i), cells.Y(i), tile.number, tile.waiting});
        }
    }
    // Every tile still stands in its cell, so its id is found there rather than kept in a list
    // of its own; ids are unique, so the order is the same whichever sort makes it.
    const auto id = [&cells](const BoardTile& tile) {
        return cells[cells.Index(tile.x, tile.y)].id;
    };
    std::sort(board.tiles.begin(), board.tiles.end(),
              [&id](const BoardTile& a, const BoardTile& b) { return id(a) < id(b); });
}

TurnState ReadTurnState(const core::GameCore& game) {
    return {.barriers = game.Barriers(),
            .filledPoints = game.FilledPoints(),
            .points = game.Rules().points,
            .nextAdvanceAt = game.NextAdvanceAt(),
            .nextRemoveNumber = game.NextRemoveNumber()};
}

std::vector<int32_t> NewNextTiles(const core::TurnEvents& turn) {
    std::vector<int32_t> ids;
    for (const core::TurnEvent& e : turn.events) {
        // The event names a range in the turn's shared tile list: first 4 and count 2 give tiles 4
        // and 5, and a count of zero adds nothing.
        if (e.type == core::TurnEventType::NextTiles) {
            for (int k = e.first; k < e.first + e.count; ++k) {
                ids.push_back(turn.tiles[static_cast<size_t>(k)].id);
            }
        }
    }
    return ids;
}

}  // namespace kolbrisk::solver
