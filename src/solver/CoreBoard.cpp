// The core's cells read tile by tile, ordered by the ids that record the order tiles were made.
#include "solver/CoreBoard.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace kolbrisk::solver {

SolverBoard ReadBoard(const core::GameCore& game, std::span<const int32_t> leaveOut) {
    const core::Board& cells = game.Cells();
    std::vector<std::pair<int32_t, BoardTile>> tiles;
    for (int i = 0; i < cells.Cells(); ++i) {
        const core::CoreTile& tile = cells[i];
        // An empty `leaveOut` makes the find return its end at once, so every tile present is
        // kept, waiting ones included.
        if (tile && std::find(leaveOut.begin(), leaveOut.end(), tile.id) == leaveOut.end()) {
            tiles.push_back({tile.id, {cells.X(i), cells.Y(i), tile.number, tile.waiting}});
        }
    }
    // The scan meets tiles by cell, so the ids restore creation order: ids 7, 3, 5 become 3, 5, 7,
    // and index 0 then means tile 3. Callers that use a board index to look up a live tile depend
    // on this order.
    std::sort(tiles.begin(), tiles.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    SolverBoard board{cells.width, cells.height, cells.nextHeight, {}};
    for (const auto& [id, tile] : tiles) {
        board.tiles.push_back(tile);
    }
    return board;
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
