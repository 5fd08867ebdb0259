// One tile as the save file keeps it: its cell and its number. Rows from the board's height
// upwards are the next-tile rows, so a restored tile there is a waiting next tile.
#pragma once

namespace kolbrisk::core {

struct TileSave {
    int X = 0;
    int Y = 0;
    int Number = 0;

    friend bool operator==(const TileSave&, const TileSave&) = default;
};

}  // namespace kolbrisk::core
