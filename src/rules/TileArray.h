// A snapshot of the board as a cell-indexed array of tile references, taken on demand. Match
// finding, the drop search and the spawn check rearrange snapshots without moving any tile.
#pragma once

#include <string>
#include <vector>

namespace kolbrisk::rules {

class Tile;

class TileArray {
public:
    TileArray(int width, int height, int nextTilesHeight, const std::vector<Tile*>& tiles);

    int Width;
    int Height;
    int NextTilesHeight;

    // None outside the array.
    Tile* Get(int x, int y) const;
    // No bounds check: callers stay inside the array.
    void Set(int x, int y, Tile* tile) { _tiles[static_cast<size_t>(x + y * Width)] = tile; }
    // One line per row from the top, "." for an empty cell, every line ending in "\n".
    std::string DumpAsString() const;

private:
    std::vector<Tile*> _tiles;
};

}  // namespace kolbrisk::rules
