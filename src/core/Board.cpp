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
    _falls.reserve(_cells.size());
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

bool Board::LineCells(int rows, std::span<uint64_t> rowLines,
                      std::span<uint64_t> columnLines) const {
    std::fill(columnLines.begin(), columnLines.begin() + rows, 0);
    uint64_t any = 0;
    for (int y = 0; y < rows; ++y) {
        const auto at = static_cast<size_t>(y);
        const uint64_t row = _sameRight[at] & (_sameRight[at] >> 1);
        rowLines[at] = row | (row << 1) | (row << 2);
        any |= row;
        if (y + 2 < rows) {
            const uint64_t column = _sameAbove[at] & _sameAbove[at + 1];
            columnLines[at] |= column;
            columnLines[at + 1] |= column;
            columnLines[at + 2] |= column;
            any |= column;
        }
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

// Columns fall apart from each other, so each is settled in one pass from the bottom, and the
// pairs of the rows it changed are worked out once at the end rather than at every step.
std::span<const BoardFall> Board::Drop(bool waiting) {
    _falls.clear();
    int low = Rows();
    int high = -1;
    for (int x = 0; x < width; ++x) {
        const auto column = static_cast<size_t>(x);
        // Waiting tiles only ever stand above the board.
        const int start = waiting ? height : std::max(0, _lowestHole[column]);
        // The row the next tile lands on once one has fallen: every cell from there up to the
        // next tile is empty, left by a fallen tile or never filled. -1 until then.
        int landing = -1;
        for (int y = start; y < Rows(); ++y) {
            const int from = Index(x, y);
            CoreTile tile = _cells[static_cast<size_t>(from)];
            if (!tile) {
                continue;
            }
            if (tile.waiting != waiting) {
                landing = -1;  // a tile that does not fall holds up what stands on it
                continue;
            }
            int row = landing;
            if (row < 0) {
                for (row = y; row > 0 && !_cells[static_cast<size_t>(Index(x, row - 1))]; --row) {
                }
            }
            landing = row + 1;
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
            _falls.push_back({tile.id, static_cast<int16_t>(from), static_cast<int16_t>(to), tile.lost});
            // The playing rows it changed: the waiting rows hold no pairs.
            low = std::min(low, row);
            high = std::max(high, y < height ? y : row);
        }
    }
    RefreshPairs(low, high);
    // Each column's falls are already in order, and there are a few dozen at most.
    for (size_t i = 1; i < _falls.size(); ++i) {
        for (size_t j = i; j > 0 && _falls[j].from < _falls[j - 1].from; --j) {
            std::swap(_falls[j], _falls[j - 1]);
        }
    }
    return _falls;
}

void Board::RefreshPairs(int low, int high) {
    // A change in row y also changes the pairs of row y - 1 with it.
    const int first = std::max(0, low - 1);
    const int last = std::min(height - 1, high);
    const auto w = static_cast<size_t>(width);
    for (int y = first; y <= last; ++y) {
        const int* row = _numbers.data() + static_cast<size_t>(y) * w;
        // Plain & rather than &&: no branch per cell.
        uint64_t right = 0;
        for (int x = 0; x + 1 < width; ++x) {
            right |= static_cast<uint64_t>((row[x] != 0) & (row[x + 1] == row[x])) << x;
        }
        _sameRight[static_cast<size_t>(y)] = right;
        uint64_t above = 0;
        if (y + 1 < height) {
            const int* up = row + w;
            for (int x = 0; x < width; ++x) {
                above |= static_cast<uint64_t>((row[x] != 0) & (up[x] == row[x])) << x;
            }
        }
        _sameAbove[static_cast<size_t>(y)] = above;
    }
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
