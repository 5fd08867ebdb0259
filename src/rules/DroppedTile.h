// A tile found by the drop search and the number of rows it falls.
#pragma once

namespace kolbrisk::rules {

class Tile;

struct DroppedTile {
    Tile* tile = nullptr;
    int Distance = 0;
};

}  // namespace kolbrisk::rules
