// The board's queries, over the plain cell array.
#include "core/Board.h"

#include <algorithm>

namespace kolbrisk::core {

Board::Board(int w, int h, int nh)
    : width(w),
      height(h),
      nextHeight(nh),
      _cells(static_cast<size_t>(w * (h + nh))),
      _numbers(_cells.size(), 0) {}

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

void Board::Clear() {
    std::fill(_cells.begin(), _cells.end(), CoreTile{});
    std::fill(_numbers.begin(), _numbers.end(), 0);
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
    std::fill(heights.begin(), heights.end(), 0);
    for (int i = 0; i < Cells(); ++i) {
        const CoreTile& tile = (*this)[i];
        if (tile && !tile.waiting) {
            heights[static_cast<size_t>(X(i))] = std::max(heights[static_cast<size_t>(X(i))], Y(i) + 1);
        }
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
