// Moves the whole game one number up. Once the board's highest number reaches the threshold,
// every merge that makes a new highest number takes the lowest number off the board (waiting
// next tiles too), pays for the removed tiles, and shifts the range of new numbers up by one.
#pragma once

#include <functional>
#include <optional>
#include <utility>

#include "engine/Component.h"
#include "engine/Routine.h"

namespace kolbrisk::rules {
class Grid;
class SpawnController;
class Tile;
}  // namespace kolbrisk::rules

namespace kolbrisk::game {

class AdvanceBackground;
class AdvanceParticles;
class ScoreController;

class AdvanceController : public engine::Component {
public:
    // Scene links; `advanceParticles` and `advanceBackground` may be null (no burst, no
    // backdrop behind the advancing tile).
    rules::SpawnController* spawnController = nullptr;
    ScoreController* scoreController = nullptr;
    rules::Grid* grid = nullptr;
    AdvanceParticles* advanceParticles = nullptr;
    AdvanceBackground* advanceBackground = nullptr;
    // Called with the delay in seconds when the advance sound is due.
    std::function<void(float)> playAdvance;
    // Told after each advance: the number whose tiles left and the number the next one needs.
    std::function<void(int removedNumber, int nextAdvanceAt)> onAdvanced;

    // The threshold number (scene setting).
    int advanceFrom = 6;
    // A merge that raises a tile to exactly this number advances.
    int nextAdvanceAt = 6;
    // The number whose tiles the next advance removes.
    int nextRemoveNumber = 1;
    // (count, number) of the tiles removed by the last advance of the current settling
    // sequence; the merge routine clears it when a sequence starts.
    std::optional<std::pair<int, int>> removedTiles;

    void GameStarted();
    // Recomputes the advance numbers and the spawn settings from the board's highest number.
    void UpdateNumbers(int maxNumber);
    // Advances when the tile just raised has reached `nextAdvanceAt`; the merge waits for it.
    engine::Routine TileRaised(rules::Tile* tile);
    // Fades out and removes every tile of `nextRemoveNumber`, and pays for them.
    engine::Routine RemoveTiles();

    // The number of new tiles per turn for a highest number.
    static int NewTilesFor(int maxNumber);
};

}  // namespace kolbrisk::game
