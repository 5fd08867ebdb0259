// The swap a hint shows: every candidate of the turn evaluated as the solver evaluates them,
// and the one the chosen strategy would play. A fresh strategy for every hint keeps its
// tie-breaks the same, so one board always gets the same hint.
#pragma once

#include <optional>
#include <utility>

namespace kolbrisk::core {
class GameCore;
class RaisedTileDesignator;
}  // namespace kolbrisk::core

namespace kolbrisk::rules {
class Grid;
class Tile;
}  // namespace kolbrisk::rules

namespace kolbrisk::solver {

class SwapsFinder;

// What a search reads of the live game: the screen's tiles to point at, the core's game to
// evaluate; it changes none of it.
struct LiveGame {
    const rules::Grid& grid;
    const core::GameCore& core;
    core::RaisedTileDesignator& raisedTileDesignator;
};

// The tile to drag and the tile to drop it on, or none when the board has no swap. Call it at
// rest, after the turn's next tiles were created. Throws "Unknown strategy" for a strategy
// outside 1 to 7.
std::optional<std::pair<rules::Tile*, rules::Tile*>> FindHint(SwapsFinder& swapsFinder,
                                                              const LiveGame& game, int strategy);

}  // namespace kolbrisk::solver
