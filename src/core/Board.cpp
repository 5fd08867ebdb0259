// The board's queries, over the plain cell array.
#include "core/Board.h"

#include <algorithm>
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
      _lowestHole(static_cast<size_t>(w), 0) {
    if (w < 1 || w > 64 || h < 0 || nh < 0) {
        throw std::invalid_argument("a board row holds 1 to 64 cells");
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
        int h = 0;
        for (int y = Rows() - 1; y >= 0; --y) {
            const CoreTile& tile = (*this)[Index(x, y)];
            if (tile && !tile.waiting) {
                h = y + 1;
                break;
            }
        }
        heights[static_cast<size_t>(x)] = h;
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
