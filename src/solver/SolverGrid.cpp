// The solver grid's cell array, its restore, and the board measures the strategies read.
#include "solver/SolverGrid.h"

#include <algorithm>
#include <charconv>
#include <stdexcept>

namespace kolbrisk::solver {

SolverGrid::SolverGrid(const SolverBoard& board)
    : Width(board.width), Height(board.height + board.nextTilesHeight) {
    _tiles.reserve(board.tiles.size());
    for (size_t i = 0; i < board.tiles.size(); ++i) {
        _tiles.emplace_back(static_cast<int>(i), board.tiles[i]);
    }
    _tileGrid.resize(static_cast<size_t>(Width) * Height);
    Reset();
}

void SolverGrid::Reset() {
    // Cleared in place rather than reallocated: a search resets once per candidate.
    std::fill(_tileGrid.begin(), _tileGrid.end(), nullptr);
    for (SolverTile& tile : _tiles) {
        tile.Reset();
        Set(tile.position.x, tile.position.y, &tile);
    }
}

SolverTile* SolverGrid::Get(int x, int y) {
    if (x < 0 || y < 0 || x > Width - 1 || y > Height - 1) {
        return nullptr;
    }
    return _tileGrid[Index(x, y)];
}

const SolverTile* SolverGrid::Get(int x, int y) const {
    return const_cast<SolverGrid*>(this)->Get(x, y);
}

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

void SolverGrid::Remove(const SolverTile& tile) {
    Set(tile.position.x, tile.position.y, nullptr);
}

void SolverGrid::Remove(std::span<SolverTile* const> tiles) {
    for (const SolverTile* tile : tiles) {
        Remove(*tile);
    }
}

void SolverGrid::Swap(SolverTile& tile1, SolverTile& tile2) {
    std::swap(tile1.position, tile2.position);
    Set(tile1.position.x, tile1.position.y, &tile1);
    Set(tile2.position.x, tile2.position.y, &tile2);
}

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
    for (SolverTile* tile : _tileGrid) {
        if (tile != nullptr) {
            all.push_back(tile);
        }
    }
    return all;
}

std::string SolverGrid::DumpAsString() const {
    std::string text;
    DumpAsString(text);
    return text;
}

void SolverGrid::DumpAsString(std::string& text) const {
    text.clear();
    char digits[12];
    for (int y = Height - 1; y >= 0; --y) {
        for (int x = 0; x < Width; ++x) {
            const SolverTile* tile = _tileGrid[Index(x, y)];
            if (tile == nullptr) {
                text += '.';
            } else {
                char* end = std::to_chars(digits, digits + sizeof digits, tile->number).ptr;
                text.append(digits, end);
            }
        }
        text += '\n';
    }
}

}  // namespace kolbrisk::solver
