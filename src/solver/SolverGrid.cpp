// The solver grid's cell array, its restore, and the board measures the strategies read.
#include "solver/SolverGrid.h"

#include <algorithm>
#include <charconv>
#include <stdexcept>

namespace kolbrisk::solver {

SolverGrid::SolverGrid(const SolverBoard& board) {
    Build(board);
}

void SolverGrid::Build(const SolverBoard& board) {
    Width = board.width;
    Height = board.height + board.nextTilesHeight;
    _tiles.clear();
    _tiles.reserve(board.tiles.size());
    for (size_t i = 0; i < board.tiles.size(); ++i) {
        _tiles.emplace_back(static_cast<int>(i), board.tiles[i]);
    }
    _tileGrid.assign(static_cast<size_t>(Width) * Height, nullptr);
    for (SolverTile& tile : _tiles) {
        Set(tile.position.x, tile.position.y, &tile);
    }
    _builtTileGrid.assign(_tileGrid.begin(), _tileGrid.end());
}

void SolverGrid::Reset() {
    // Copied in place rather than reallocated and refilled: a search resets once per candidate.
    std::copy(_builtTileGrid.begin(), _builtTileGrid.end(), _tileGrid.begin());
    // The cells alone are not enough: Swap also changes the tiles' own positions, so each tile has
    // to be restored with them.
    for (SolverTile& tile : _tiles) {
        tile.Reset();
    }
}

// The tile's position must already name the target cell. Both checks come before the write, so a
// throw leaves the grid unchanged.
void SolverGrid::Put(SolverTile& tile) {
    if (std::find(_tileGrid.begin(), _tileGrid.end(), &tile) != _tileGrid.end()) {
        throw std::logic_error("Tile already is in grid");
    }
    SolverTile*& cell = _tileGrid[Index(tile.position.x, tile.position.y)];
    if (cell != nullptr) {
        throw std::logic_error("Field is not empty");
    }
    cell = &tile;
}

// Clears whatever cell the tile's position names without looking at what is in it, so call this
// before changing the position.
void SolverGrid::Remove(const SolverTile& tile) {
    Set(tile.position.x, tile.position.y, nullptr);
}

void SolverGrid::Remove(std::span<SolverTile* const> tiles) {
    for (const SolverTile* tile : tiles) {
        Remove(*tile);
    }
}

// Positions are exchanged first, so each Set writes to the other tile's old cell. Both cells are
// overwritten and neither needs clearing.
void SolverGrid::Swap(SolverTile& tile1, SolverTile& tile2) {
    std::swap(tile1.position, tile2.position);
    Set(tile1.position.x, tile1.position.y, &tile1);
    Set(tile2.position.x, tile2.position.y, &tile2);
}

// Gives a row index, not a count: with the highest board tile in row 4 this returns 4, while
// GetHeights reports 5 for its column. Next tiles are skipped, and a grid without board tiles
// throws.
int SolverGrid::GetMaxHeight() const {
    for (int y = Height - 1; y >= 0; --y) {
        for (int x = 0; x < Width; ++x) {
            const SolverTile* tile = _tileGrid[Index(x, y)];
            if (tile != nullptr && !tile->nextTile) {
                return y;
            }
        }
    }
    throw std::logic_error("No board tile in grid");
}

std::vector<int> SolverGrid::GetHeights() const {
    std::vector<int> heights;
    GetHeights(heights);
    return heights;
}

// Scans each column from the top down, so gaps below the highest board tile still count towards
// the height. A column with no board tile stays 0.
void SolverGrid::GetHeights(std::vector<int>& heights) const {
    heights.assign(Width, 0);
    for (int x = 0; x < Width; ++x) {
        for (int y = Height - 1; y >= 0; --y) {
            const SolverTile* tile = _tileGrid[Index(x, y)];
            if (tile != nullptr && !tile->nextTile) {
                heights[x] = y + 1;
                break;
            }
        }
    }
}

int SolverGrid::GetPlayableTilesCount() const {
    return static_cast<int>(
        std::count_if(_tileGrid.begin(), _tileGrid.end(),
                      [](const SolverTile* t) { return t != nullptr && !t->nextTile; }));
}

std::vector<SolverTile*> SolverGrid::GetAll() {
    std::vector<SolverTile*> all;
    GetAll(all);
    return all;
}

void SolverGrid::GetAll(std::vector<SolverTile*>& all) {
    all.clear();
    for (SolverTile* tile : _tileGrid) {
        if (tile != nullptr) {
            all.push_back(tile);
        }
    }
}

std::string SolverGrid::DumpAsString() const {
    std::string text;
    DumpAsString(text);
    return text;
}

void SolverGrid::DumpAsString(std::string& text) const {
    // Written through a pointer into room for the longest numbers, then cut to size; a dump is
    // made after every simulated candidate, so a reused string never allocates again.
    constexpr size_t MAX_DIGITS = 11;  // "-2147483648"
    // One extra character per row is for the newline: 6 columns by 9 rows reserve 6 * 9 * 11 + 9 =
    // 603.
    text.resize(static_cast<size_t>(Width) * Height * MAX_DIGITS + Height);
    char* const begin = text.data();
    char* const end = begin + text.size();
    char* out = begin;
    for (int y = Height - 1; y >= 0; --y) {
        for (int x = 0; x < Width; ++x) {
            const SolverTile* tile = _tileGrid[Index(x, y)];
            if (tile == nullptr) {
                *out++ = '.';
            } else if (tile->number >= 0 && tile->number <= 9) {
                *out++ = static_cast<char>('0' + tile->number);
            } else {
                // The result's error code is not checked because the room reserved above fits any
                // 32-bit number in every cell.
                out = std::to_chars(out, end, tile->number).ptr;
            }
        }
        *out++ = '\n';
    }
    text.resize(static_cast<size_t>(out - begin));
}

}  // namespace kolbrisk::solver
