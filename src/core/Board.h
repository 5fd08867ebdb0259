// The cells of one game: the board's rows and above them the rows of waiting next tiles, each
// cell empty or holding one tile with its identity, number and flags. Tiles are values: moving
// a tile copies it to another cell, and its id follows it.
//
// Layout: one array of tiles and one of their numbers, both x + y × width with row 0 at the
// bottom, and tables of each cell's column and row so that no query divides. Beside them, per
// playing row, two bit masks (bit x for column x, so a row holds at most 64 cells) kept up to date
// by every change of a number:
//   same right  bit x: the cell holds a number and the cell to its right the same one
//   same above  bit x: the cell holds a number and the cell above it, a playing one, the same
// so that the lines of three are a few operations per row instead of a search of every cell.
// Per column, the cells with a tile and those with a waiting tile as bits (a column holds at
// most 64 cells), from which a drop finds where each tile lands. And per column the lowest hole:
// the lowest row since the last ForgetHoles() that a tile left, or below a tile put on an empty
// cell; a tile can only fall above it.
#pragma once

#include <algorithm>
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

// A tile's fall in a drop: its id, the cells it left and reached, and whether a next tile found
// no room on the board.
struct BoardFall {
    int32_t id = 0;
    int16_t from = 0;
    int16_t to = 0;
    bool lost = false;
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

    int X(int index) const { return _column[static_cast<size_t>(index)]; }
    int Y(int index) const { return _row[static_cast<size_t>(index)]; }

    const CoreTile& operator[](int index) const { return _cells[static_cast<size_t>(index)]; }
    // Every change goes through these, which keep the numbers beside the tiles and note what
    // changed.
    void Set(int index, const CoreTile& tile) {
        const auto i = static_cast<size_t>(index);
        if (!tile) {
            if (_cells[i]) {
                NoteHole(_column[i], _row[i]);
            }
        } else if (!tile.waiting && index >= width && !_cells[i - static_cast<size_t>(width)]) {
            NoteHole(_column[i], _row[i] - 1);
        }
        _cells[i] = tile;
        const auto column = static_cast<size_t>(_column[i]);
        const uint64_t bit = uint64_t{1} << _row[i];
        _columnTiles[column] = tile ? _columnTiles[column] | bit : _columnTiles[column] & ~bit;
        _columnWaiting[column] =
            tile && tile.waiting ? _columnWaiting[column] | bit : _columnWaiting[column] & ~bit;
        PutNumber(i, tile ? tile.number : 0);
    }
    void Clear(int index) { Set(index, {}); }
    void SetNumber(int index, int number) {
        _cells[static_cast<size_t>(index)].number = number;
        PutNumber(static_cast<size_t>(index), number);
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
    // Per row of the first `height`, the cells of every line of three equal numbers as bits;
    // whether there is any.
    bool LineMarks(int height, std::span<uint64_t> rows) const;
    // The same cells apart: those of row lines and those of column lines.
    bool LineCells(int height, std::span<uint64_t> rowLines, std::span<uint64_t> columnLines) const;
    // Per column, the lowest hole; Rows() when there is none.
    std::span<const int> LowestHoles() const { return _lowestHole; }
    // After the board has fallen: every tile stands on another, a waiting one or the floor.
    void ForgetHoles();

    // Board tiles fall through the empty cells below them; waiting tiles stay and hold up what
    // stands on them. Only the columns with a hole can move, and only above it; the holes are
    // forgotten after. The falls, in the order of the cells they left (row by row from the
    // bottom, each from the left), valid until the next drop.
    std::span<const BoardFall> DropBoardTiles();
    // Every waiting tile drops the same way and becomes a board tile, lost when it comes to rest
    // above the playing rows; each one is a fall, also one that stays where it was.
    std::span<const BoardFall> DropWaitingTiles();

    // One line per row from the top, "." for an empty cell, every line ending in "\n".
    std::string Dump() const;

private:
    void PutNumber(size_t i, int number) {
        if (_numbers[i] != number) {
            _numbers[i] = number;
            if (_row[i] < height) {
                UpdateSame(i);  // the waiting rows make no line
            }
        }
    }
    // The four pairs a playing cell is part of: with its left, right, lower and upper neighbour.
    // Without a branch on where the cell stands (the cells a turn changes are all over the
    // board, and such branches were mispredicted): a pair off the playing rows gets no bit, and
    // its neighbour's read falls back on the cell itself, which the missing bit then ignores.
    void UpdateSame(size_t i) {
        const int x = _column[i];
        const auto y = static_cast<size_t>(_row[i]);
        const int v = _numbers[i];
        const auto w = static_cast<size_t>(width);
        const size_t left = x > 0 ? 1 : 0;
        const size_t right = x + 1 < width ? 1 : 0;
        const size_t below = y > 0 ? 1 : 0;
        const size_t above = static_cast<int>(y) + 1 < height ? 1 : 0;
        const uint64_t bit = uint64_t{1} << x;
        const bool filled = v != 0;
        SetBits(_sameRight[y], (bit >> 1) & -uint64_t{left}, filled & (_numbers[i - left] == v));
        SetBits(_sameRight[y], bit & -uint64_t{right}, filled & (_numbers[i + right] == v));
        SetBits(_sameAbove[y - below], bit & -uint64_t{below},
                filled & (_numbers[i - below * w] == v));
        SetBits(_sameAbove[y], bit & -uint64_t{above}, filled & (_numbers[i + above * w] == v));
    }
    static void SetBits(uint64_t& mask, uint64_t bits, bool on) {
        mask = (mask & ~bits) | (bits & -uint64_t{on});
    }
    void NoteHole(size_t x, int y) { _lowestHole[x] = std::min(_lowestHole[x], y); }
    std::span<const BoardFall> Drop(bool waiting);

    std::vector<CoreTile> _cells;
    std::vector<int> _numbers;
    std::vector<int16_t> _column;
    std::vector<int16_t> _row;
    std::vector<uint64_t> _sameRight;
    std::vector<uint64_t> _sameAbove;
    std::vector<int> _lowestHole;
    // Per column, bit y for row y: the cells with a tile, and those with a waiting one.
    std::vector<uint64_t> _columnTiles;
    std::vector<uint64_t> _columnWaiting;
    std::vector<BoardFall> _falls;
};

}  // namespace kolbrisk::core
