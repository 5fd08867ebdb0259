// The board's queries, over the plain cell array.
#include "core/Board.h"

#include <algorithm>
#include <bit>
#include <stdexcept>

namespace kolbrisk::core {

Board::Board(int w, int h, int nh)
    : width(w),
      height(h),
      nextHeight(nh),
      _cells(static_cast<size_t>(w * (h + nh))),
      _numbers(_cells.size(), 0),
      _sameRight(static_cast<size_t>(h + nh), 0),
      _sameAbove(static_cast<size_t>(h + nh), 0),
      _lowestHole(static_cast<size_t>(w), 0),
      _columnTiles(static_cast<size_t>(w), 0),
      _columnWaiting(static_cast<size_t>(w), 0) {
    _falls.reserve(_cells.size());
    if (w < 1 || w > 64 || h < 0 || nh < 0) {
        throw std::invalid_argument("a board row holds 1 to 64 cells");
    }
    if (h + nh > 64) {
        throw std::invalid_argument("a board column holds at most 64 cells");
    }
    for (int i = 0; i < Cells(); ++i) {
        _column.push_back(static_cast<int16_t>(i % width));
        _row.push_back(static_cast<int16_t>(i / width));
    }
}

int Board::Find(int32_t id) const {
    if (id == 0) {
        return -1;
    }
    for (size_t i = 0; i < _cells.size(); ++i) {
        if (_cells[i].id == id) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

// An empty board holds no line; the tiles put on it next may stand anywhere, so any may fall.
void Board::Clear() {
    std::fill(_cells.begin(), _cells.end(), CoreTile{});
    std::fill(_numbers.begin(), _numbers.end(), 0);
    std::fill(_sameRight.begin(), _sameRight.end(), 0);
    std::fill(_sameAbove.begin(), _sameAbove.end(), 0);
    std::fill(_lowestHole.begin(), _lowestHole.end(), 0);
    std::fill(_columnTiles.begin(), _columnTiles.end(), 0);
    std::fill(_columnWaiting.begin(), _columnWaiting.end(), 0);
}

// A row line starts where a pair to the right is followed by another; a column line where a
// pair above is followed by the pair above that. Each start marks its three cells.
bool Board::LineMarks(int rows, std::span<uint64_t> marks) const {
    std::fill(marks.begin(), marks.begin() + rows, 0);
    uint64_t any = 0;
    for (int y = 0; y < rows; ++y) {
        const auto at = static_cast<size_t>(y);
        const uint64_t row = _sameRight[at] & (_sameRight[at] >> 1);
        marks[at] |= row | (row << 1) | (row << 2);
        if (y + 2 < rows) {
            const uint64_t column = _sameAbove[at] & _sameAbove[at + 1];
            marks[at] |= column;
            marks[at + 1] |= column;
            marks[at + 2] |= column;
        }
        any |= marks[at];
    }
    return any != 0;
}

bool Board::LineCells(int rows, std::span<uint64_t> rowLines,
                      std::span<uint64_t> columnLines) const {
    uint64_t any = 0;
    for (int y = 0; y < rows; ++y) {
        const auto at = static_cast<size_t>(y);
        const uint64_t row = _sameRight[at] & (_sameRight[at] >> 1);
        rowLines[at] = row | (row << 1) | (row << 2);
        columnLines[at] = 0;
        any |= row;
    }
    for (int y = 0; y + 2 < rows; ++y) {
        const auto at = static_cast<size_t>(y);
        const uint64_t column = _sameAbove[at] & _sameAbove[at + 1];
        columnLines[at] |= column;
        columnLines[at + 1] |= column;
        columnLines[at + 2] |= column;
        any |= column;
    }
    return any != 0;
}

std::span<const BoardFall> Board::DropBoardTiles() {
    const std::span<const BoardFall> falls = Drop(false);
    ForgetHoles();
    return falls;
}

std::span<const BoardFall> Board::DropWaitingTiles() {
    return Drop(true);
}

// Columns fall apart from each other, so each is settled on its own from its bits: the tiles
// that fall, and those that stay or have landed. A falling tile walks down through empty cells to
// the highest settled tile below it; as the tiles are taken from the bottom up, every falling
// tile below it has landed already, so that is the highest settled bit below its own, and no
// walk is needed.
std::span<const BoardFall> Board::Drop(bool waiting) {
    _falls.clear();
    for (int x = 0; x < width; ++x) {
        const auto column = static_cast<size_t>(x);
        // Waiting tiles only ever stand above the board; board tiles fall only above a hole.
        const int start = waiting ? height : std::max(0, _lowestHole[column]);
        if (start >= Rows()) {
            continue;
        }
        const uint64_t tiles = _columnTiles[column];
        const uint64_t falling = tiles &
                                 (waiting ? _columnWaiting[column] : ~_columnWaiting[column]) &
                                 (~uint64_t{0} << start);
        uint64_t settled = tiles & ~falling;
        for (uint64_t rest = falling; rest != 0; rest &= rest - 1) {
            const int y = std::countr_zero(rest);
            const uint64_t below = settled & ((uint64_t{1} << y) - 1);
            const int row = below == 0 ? 0 : 64 - std::countl_zero(below);
            settled |= uint64_t{1} << row;
            const int from = Index(x, y);
            CoreTile tile = _cells[static_cast<size_t>(from)];
            if (waiting) {
                NoteHole(column, y);  // the cell it leaves, as a move would note it
                tile.waiting = false;
                tile.lost = row >= height;
            } else if (row == y) {
                continue;  // it stands
            }
            const int to = Index(x, row);
            _cells[static_cast<size_t>(from)] = {};
            _numbers[static_cast<size_t>(from)] = 0;
            _cells[static_cast<size_t>(to)] = tile;
            _numbers[static_cast<size_t>(to)] = tile.number;
            _falls.push_back(
                {tile.id, static_cast<int16_t>(from), static_cast<int16_t>(to), tile.lost});
            // The waiting rows make no line.
            if (y < height) {
                UpdateSame(static_cast<size_t>(from));
            }
            if (row < height) {
                UpdateSame(static_cast<size_t>(to));
            }
        }
        _columnTiles[column] = settled;
        if (waiting) {
            _columnWaiting[column] &= ~falling;
        }
    }
    // Each column's falls are already in order, and there are a few dozen at most.
    for (size_t i = 1; i < _falls.size(); ++i) {
        for (size_t j = i; j > 0 && _falls[j].from < _falls[j - 1].from; --j) {
            std::swap(_falls[j], _falls[j - 1]);
        }
    }
    return _falls;
}

void Board::ForgetHoles() {
    std::fill(_lowestHole.begin(), _lowestHole.end(), Rows());
}

int Board::MaxNumber() const {
    int max = 0;
    for (const CoreTile& tile : _cells) {
        max = std::max(max, tile ? tile.number : 0);
    }
    return max;
}

bool Board::HasSwap() const {
    // Width and height stay small; the counts fit on the stack.
    int perRow[64] = {};
    int perColumn[64] = {};
    for (int y = 0; y < height && y < 64; ++y) {
        for (int x = 0; x < width && x < 64; ++x) {
            const CoreTile& tile = (*this)[Index(x, y)];
            if (!tile || tile.waiting) {
                continue;
            }
            if (++perRow[y] > 1 || ++perColumn[x] > 1) {
                return true;
            }
        }
    }
    return false;
}

void Board::ColumnHeights(std::span<int> heights) const {
    for (int x = 0; x < width; ++x) {
        const uint64_t standing =
            _columnTiles[static_cast<size_t>(x)] & ~_columnWaiting[static_cast<size_t>(x)];
        heights[static_cast<size_t>(x)] = standing == 0 ? 0 : 64 - std::countl_zero(standing);
    }
}

std::string Board::Dump() const {
    std::string dump;
    for (int y = Rows() - 1; y >= 0; --y) {
        for (int x = 0; x < width; ++x) {
            const CoreTile& tile = (*this)[Index(x, y)];
            dump += tile ? std::to_string(tile.number) : ".";
        }
        dump += "\n";
    }
    return dump;
}

}  // namespace kolbrisk::core
