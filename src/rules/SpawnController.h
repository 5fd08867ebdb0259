// Brings the core's tiles onto the screen: the start block of a new game with its show pattern,
// the tiles of a restored or scripted game, and each turn's next tiles. The core draws every
// number; this only creates and shows the tiles it made.
#pragma once

#include <optional>
#include <span>
#include <vector>

#include "core/Board.h"
#include "core/TurnEvents.h"
#include "engine/Component.h"
#include "rules/ShowPattern.h"

namespace kolbrisk::rules {

class Grid;
class Tile;

class SpawnController : public engine::Component {
public:
    Grid* grid = nullptr;

    void Awake() override;

    // A new game's start block: every board tile of `board`, shown in a random pattern.
    void GameStarted(const core::Board& board);
    // A restored game: every tile of `board`, waiting ones too, shown at once.
    void LoadGame(const core::Board& board);
    // Creates, hidden, a tile for every tile of `board` the screen does not show yet (waiting
    // ones only with `waiting`), in the order the core made them, and returns them.
    std::vector<Tile*> CreateTiles(const core::Board& board, bool waiting = true);
    // The next tiles of a NextTiles event.
    void CreateNextTiles(std::span<const core::EventTile> tiles, bool delayTileShow);

    void ShowInitialTiles();
    void ShowAllTiles();
    void ShowNextTiles(bool delayShow);

private:
    std::optional<TilesShowPatterns> _tilesShowPatterns;
};

}  // namespace kolbrisk::rules
