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
