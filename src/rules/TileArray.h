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

    // None outside the array. Inline: the match finder's inner loop calls it for every cell.
    Tile* Get(int x, int y) const {
        if (x < 0 || y < 0 || x > Width - 1 || y > Height + NextTilesHeight - 1) {
            return nullptr;
        }
        return _tiles[static_cast<size_t>(x + y * Width)];
    }
    // No bounds check: callers stay inside the array.
    void Set(int x, int y, Tile* tile) { _tiles[static_cast<size_t>(x + y * Width)] = tile; }
    // One line per row from the top, "." for an empty cell, every line ending in "\n".
    std::string DumpAsString() const;

private:
    std::vector<Tile*> _tiles;
};

}  // namespace kolbrisk::rules
