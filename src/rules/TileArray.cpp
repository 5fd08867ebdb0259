/*
 * Lays the given tiles out row by row in one vector, so that each cell can be read by index and
 * the whole layout printed.
 */
#include "rules/TileArray.h"

#include "rules/Tile.h"

namespace kolbrisk::rules {

TileArray::TileArray(int width, int height, int nextTilesHeight, const std::vector<Tile*>& tiles)
    : Width(width),
      Height(height),
      NextTilesHeight(nextTilesHeight),
      _tiles(static_cast<size_t>(width * (height + nextTilesHeight)), nullptr) {
    // Tiles must be non-null and inside the array; of two on one cell, the later stays.
    for (Tile* tile : tiles) {
        Set(tile->X(), tile->Y(), tile);
    }
}

std::string TileArray::DumpAsString() const {
    std::string dump;
    for (int y = Height + NextTilesHeight - 1; y >= 0; --y) {
        for (int x = 0; x < Width; ++x) {
            const Tile* tile = Get(x, y);
            dump += tile ? std::to_string(tile->number) : ".";
        }
        dump += "\n";
    }
    return dump;
}

}  // namespace kolbrisk::rules
