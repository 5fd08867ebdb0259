// The solver's own copy of the board, next-tile rows included: candidate moves are played on it
// and it is put back to the board it was built from after each one. It never touches the game.
#pragma once

#include <span>
#include <string>
#include <vector>

#include "solver/SolverTile.h"

namespace kolbrisk::solver {

// What the solver needs of the live board: its size and every tile of the grid's tile list (board
// tiles and waiting next tiles) in that list's order.
struct SolverBoard {
    int width = 0;
    int height = 0;  // board rows, without the next-tile rows
    int nextTilesHeight = 0;
    std::vector<BoardTile> tiles;
};

class SolverGrid {
public:
    SolverGrid() = default;
    explicit SolverGrid(const SolverBoard& board);

    // The cells point into this grid's own tiles, so a copy would point into the original.
    SolverGrid(const SolverGrid&) = delete;
    SolverGrid& operator=(const SolverGrid&) = delete;
    SolverGrid(SolverGrid&&) = default;
    SolverGrid& operator=(SolverGrid&&) = default;

    // Builds the grid anew from `board` in the storage it has, so a grid rebuilt for every
    // search allocates only while boards still grow.
    void Build(const SolverBoard& board);

    // Restores every tile, removed ones included, and the cells to the board of construction.
    void Reset();

    // The tile in the cell, or null for an empty cell or one outside the grid.
    SolverTile* Get(int x, int y) { return Contains(x, y) ? _tileGrid[Index(x, y)] : nullptr; }
    const SolverTile* Get(int x, int y) const {
        return Contains(x, y) ? _tileGrid[Index(x, y)] : nullptr;
    }

    // The cell array: cell (x, y) at x + y * Width, null where empty.
    std::span<SolverTile* const> Cells() const { return _tileGrid; }

    // Stores a tile (or null) in a cell inside the grid, unchecked.
    void Set(int x, int y, SolverTile* tile) { _tileGrid[Index(x, y)] = tile; }

    // Stores a tile at its own position; throws "Tile already is in grid" when it is stored
    // anywhere, then "Field is not empty" when the cell holds another tile.
    void Put(SolverTile& tile);

    // Empties the cell at the tile's position, whatever it holds; the tile is unchanged.
    void Remove(const SolverTile& tile);
    void Remove(std::span<SolverTile* const> tiles);

    // Exchanges the two tiles' positions and cells; they need not share a line.
    void Swap(SolverTile& tile1, SolverTile& tile2);

    // Highest row index of a board tile (0 = bottom row); throws when there is no board tile.
    int GetMaxHeight() const;

    // Per column, 1 + the row index of its top board tile, or 0 for a column without one.
    std::vector<int> GetHeights() const;
    void GetHeights(std::vector<int>& heights) const;

    // Number of tiles in the grid that do not wait in a next-tile row.
    int GetPlayableTilesCount() const;

    // Every tile in the grid in cell order: row 0 left to right, then upwards.
    std::vector<SolverTile*> GetAll();
    void GetAll(std::vector<SolverTile*>& all);

    // One line per row from the top, "." for an empty cell, numbers run together; for comparing
    // two dumps made the same way, never for parsing.
    std::string DumpAsString() const;
    void DumpAsString(std::string& text) const;

    int Width = 0;
    int Height = 0;  // board rows plus next-tile rows

private:
    int Index(int x, int y) const { return x + y * Width; }
    bool Contains(int x, int y) const { return x >= 0 && y >= 0 && x < Width && y < Height; }

    std::vector<SolverTile> _tiles;  // never resized after construction: cells point into it
    std::vector<SolverTile*> _tileGrid;
    std::vector<SolverTile*> _builtTileGrid;  // _tileGrid as built, for Reset
};

}  // namespace kolbrisk::solver
