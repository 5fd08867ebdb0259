// A headless world with a 6 × 7 board (2 next-tile rows) and helpers to lay tiles out from a
// picture, for tests of the board rules.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/TileSave.h"
#include "engine/Holder.h"
#include "game/GameController.h"
#include "engine/Node.h"
#include "engine/headless/Harness.h"
#include "rules/Grid.h"
#include "rules/Tile.h"

namespace kolbrisk::test {

// Lays out tiles on `grid` from rows of text, top row first, bottom row last (row 0). Each
// character is a digit 1-9 or a letter a-z for 10-35, '.' for an empty cell. Rows at the grid's
// height and above hold waiting next tiles.
void LayTiles(rules::Grid& grid, const std::vector<std::string>& rows);
// The same picture as the tiles of a save file, in the order LayTiles makes them.
std::vector<core::TileSave> PictureTiles(const std::vector<std::string>& rows);
// Puts the picture on a game screen's game: its core restores the present game with these tiles
// instead (score, seed, random state and counts as they stand) and the screen shows them.
void LayGame(game::GameController& game, const std::vector<std::string>& rows, int barriers = 0,
             std::optional<int> score = std::nullopt);

class BoardFixture {
public:
    BoardFixture();

    void Lay(const std::vector<std::string>& rows) { LayTiles(*grid, rows); }
    rules::Tile* At(int x, int y) const;
    // The board as DumpAsString prints it.
    std::string Dump() const { return grid->GetTileArray().DumpAsString(); }

    engine::Harness h;
    engine::Scene& scene;
    engine::Node& gridNode;
    rules::Grid* grid;
};

}  // namespace kolbrisk::test
