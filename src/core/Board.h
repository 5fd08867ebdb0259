// The cells of one game: the board's rows and above them the rows of waiting next tiles, each
// cell empty or holding one tile with its identity, number and flags. Tiles are values: moving
// a tile copies it to another cell, and its id follows it.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace kolbrisk::core {

struct CoreTile {
    int32_t id = 0;  // 0: the cell is empty; ids grow in the order tiles are made
    int32_t number = 0;
    bool waiting = false;  // a next tile that has not dropped yet
    bool lost = false;     // dropped and found no room on the board

    explicit operator bool() const { return id != 0; }
};

class Board {
public:
    Board(int width, int height, int nextHeight);

    int width;
    int height;      // the rows that play
    int nextHeight;  // the rows of waiting tiles above them

    int Rows() const { return height + nextHeight; }
    int Cells() const { return width * Rows(); }
    int Index(int x, int y) const { return x + y * width; }
    int X(int index) const { return index % width; }
    int Y(int index) const { return index / width; }

    const CoreTile& operator[](int index) const { return _cells[static_cast<size_t>(index)]; }
    // Every change goes through these, which keep the numbers beside the tiles.
    void Set(int index, const CoreTile& tile) {
        _cells[static_cast<size_t>(index)] = tile;
        _numbers[static_cast<size_t>(index)] = tile ? tile.number : 0;
    }
    void Clear(int index) { Set(index, {}); }
    void SetNumber(int index, int number) {
        _cells[static_cast<size_t>(index)].number = number;
        _numbers[static_cast<size_t>(index)] = number;
    }
    void Move(int from, int to) {
        Set(to, (*this)[from]);
        Clear(from);
    }
    // The cell of the tile with `id`, or -1 when it is gone.
    int Find(int32_t id) const;
    void Clear();

    int MaxNumber() const;
    // Whether two board tiles share a row or a column, so that a swap is possible.
    bool HasSwap() const;
    // Per column, one above the highest tile that is not waiting.
    void ColumnHeights(std::span<int> heights) const;
    // Every cell's number, 0 for empty: what the group search reads.
    std::span<const int> Numbers() const { return _numbers; }
    // One line per row from the top, "." for an empty cell, every line ending in "\n".
    std::string Dump() const;

private:
    std::vector<CoreTile> _cells;
    std::vector<int> _numbers;
};

}  // namespace kolbrisk::core
