// The solver's group search: the lines of three first, then the game's grouping at each tile of
// a line in scan order, duplicate test, overlap removal and the stable order by number.
#include "solver/MatchFinder.h"

#include <algorithm>
#include <limits>

namespace kolbrisk::solver {

namespace {

// The number of a cell that matches nothing: empty, a waiting next tile or outside the window.
constexpr int NONE = std::numeric_limits<int>::min();

bool Contains(const Group& group, const SolverTile* tile) {
    return std::find(group.begin(), group.end(), tile) != group.end();
}

}  // namespace

std::span<const Group> MatchFinder::FindAll() {
    SetWholeGrid();
    return Find();
}

std::span<const Group> MatchFinder::Find() {
    ClearLines();
    for (int y = _yMin; y <= _yMax; ++y) {
        for (int x = _xMin; x <= _xMax;) {
            int number = NumberAt(x, y);
            int to = x;
            while (number != NONE && NumberAt(to + 1, y) == number) {
                to += 1;
            }
            AddRowLine(y, x, to);
            x = to + 1;
        }
    }
    for (int x = _xMin; x <= _xMax; ++x) {
        for (int y = _yMin; y <= _yMax;) {
            int number = NumberAt(x, y);
            int to = y;
            while (number != NONE && NumberAt(x, to + 1) == number) {
                to += 1;
            }
            AddColumnLine(x, y, to);
            y = to + 1;
        }
    }
    return GroupLines();
}

std::span<const Group> MatchFinder::FindAllThrough(std::span<const core::Cell> cells) {
    SetWholeGrid();
    ClearLines();
    for (core::Cell cell : cells) {
        AddLinesThrough(cell);
    }
    return GroupLines();
}

void MatchFinder::SetWholeGrid() {
    _xMin = 0;
    _xMax = _solverGrid.Width - 1;
    _yMin = 0;
    _yMax = _solverGrid.Height - 1;
}

void MatchFinder::ClearLines() {
    if (_runsWidth != _solverGrid.Width || _runsHeight != _solverGrid.Height) {
        _runsWidth = _solverGrid.Width;
        _runsHeight = _solverGrid.Height;
        const size_t cells = static_cast<size_t>(_runsWidth) * _runsHeight;
        _rowRuns.assign(cells, Run{});
        _columnRuns.assign(cells, Run{});
        _lineCells.clear();
    }
    for (core::Cell c : _lineCells) {
        _rowRuns[c.x + c.y * _solverGrid.Width] = Run{};
        _columnRuns[c.x + c.y * _solverGrid.Width] = Run{};
    }
    _lineCells.clear();
    _count = 0;
}

int MatchFinder::NumberAt(int x, int y) const {
    if (x < _xMin || x > _xMax || y < _yMin || y > _yMax) {
        return NONE;
    }
    const SolverTile* tile = _solverGrid.Get(x, y);
    return tile == nullptr || tile->nextTile ? NONE : tile->number;
}

// Records a run as a line when it holds three tiles or more.
void MatchFinder::AddRowLine(int y, int from, int to) {
    if (to - from < 2) {
        return;
    }
    for (int x = from; x <= to; ++x) {
        int cell = x + y * _solverGrid.Width;
        if (!_rowRuns[cell].IsLine() && !_columnRuns[cell].IsLine()) {
            _lineCells.push_back({x, y});
        }
        _rowRuns[cell] = {from, to};
    }
}

void MatchFinder::AddColumnLine(int x, int from, int to) {
    if (to - from < 2) {
        return;
    }
    for (int y = from; y <= to; ++y) {
        int cell = x + y * _solverGrid.Width;
        if (!_rowRuns[cell].IsLine() && !_columnRuns[cell].IsLine()) {
            _lineCells.push_back({x, y});
        }
        _columnRuns[cell] = {from, to};
    }
}

// The longest runs of the cell's number through it, along its row and its column. Only used with
// the whole grid as the window, so the walks index the cells directly and stop at the edges.
void MatchFinder::AddLinesThrough(core::Cell cell) {
    const int width = _solverGrid.Width;
    const int height = _solverGrid.Height;
    if (cell.x < 0 || cell.y < 0 || cell.x >= width || cell.y >= height) {
        return;
    }
    std::span<SolverTile* const> cells = _solverGrid.Cells();
    const int index = cell.x + cell.y * width;
    const SolverTile* start = cells[index];
    if (start == nullptr || start->nextTile) {
        return;
    }
    const int number = start->number;
    auto matches = [&](int i) {
        const SolverTile* tile = cells[i];
        return tile != nullptr && !tile->nextTile && tile->number == number;
    };
    if (!_rowRuns[index].IsLine()) {
        const int rowStart = cell.y * width;
        int from = cell.x;
        int to = cell.x;
        while (from > 0 && matches(rowStart + from - 1)) {
            from -= 1;
        }
        while (to < width - 1 && matches(rowStart + to + 1)) {
            to += 1;
        }
        AddRowLine(cell.y, from, to);
    }
    if (!_columnRuns[index].IsLine()) {
        int from = cell.y;
        int to = cell.y;
        while (from > 0 && matches(cell.x + (from - 1) * width)) {
            from -= 1;
        }
        while (to < height - 1 && matches(cell.x + (to + 1) * width)) {
            to += 1;
        }
        AddColumnLine(cell.x, from, to);
    }
}

// A tile on no line of three yields no group, so only the tiles of lines are visited, in the
// game's scan order: rows upwards, each from the left.
std::span<const Group> MatchFinder::GroupLines() {
    // Insertion sort: a search meets a handful of line cells, mostly in order already.
    auto before = [](core::Cell a, core::Cell b) { return a.y != b.y ? a.y < b.y : a.x < b.x; };
    for (size_t i = 1; i < _lineCells.size(); ++i) {
        for (size_t j = i; j > 0 && before(_lineCells[j], _lineCells[j - 1]); --j) {
            std::swap(_lineCells[j], _lineCells[j - 1]);
        }
    }
    // A tile on one straight line only finds exactly that line, which the line's first such
    // tile in scan order has already found: the duplicate it would make is not built at all.
    // Tiles on a crossing find both of their lines and never repeat another group.
    Run lastRowOnly;
    int lastRowOnlyY = -1;
    _columnOnlyFrom.assign(_solverGrid.Width, -1);
    for (core::Cell c : _lineCells) {
        const int index = c.x + c.y * _solverGrid.Width;
        const Run row = _rowRuns[index];
        const Run column = _columnRuns[index];
        if (!column.IsLine()) {
            if (lastRowOnlyY == c.y && lastRowOnly.from == row.from) {
                continue;
            }
            lastRowOnly = row;
            lastRowOnlyY = c.y;
        } else if (!row.IsLine()) {
            if (_columnOnlyFrom[c.x] == column.from) {
                continue;
            }
            _columnOnlyFrom[c.x] = column.from;
        }
        FindGroup(c.x, c.y);
    }
    RemoveOverlappingGroups();
    SortByNumber();
    return {_groups.data(), _count};
}

// The start tile, then its row line leftwards and rightwards, then its column line upwards and
// downwards, each nearest first; a crossing thus yields one group holding both lines.
void MatchFinder::FindGroup(int x, int y) {
    const int width = _solverGrid.Width;
    const Run row = _rowRuns[x + y * width];
    const Run column = _columnRuns[x + y * width];
    if (_count == _groups.size()) {
        _groups.emplace_back();
    }
    Group& group = _groups[_count];
    group.clear();
    group.push_back(_solverGrid.Get(x, y));
    if (row.IsLine()) {
        for (int c = x - 1; c >= row.from; --c) {
            group.push_back(_solverGrid.Get(c, y));
        }
        for (int c = x + 1; c <= row.to; ++c) {
            group.push_back(_solverGrid.Get(c, y));
        }
    }
    if (column.IsLine()) {
        for (int r = y + 1; r <= column.to; ++r) {
            group.push_back(_solverGrid.Get(x, r));
        }
        for (int r = y - 1; r >= column.from; --r) {
            group.push_back(_solverGrid.Get(x, r));
        }
    }
    if (!IsDuplicate(group)) {
        _count += 1;
    }
}

// Every tile of a straight line finds the same set; only the first one found is kept.
bool MatchFinder::IsDuplicate(const Group& group) const {
    for (size_t i = 0; i < _count; ++i) {
        const Group& found = _groups[i];
        if (found.size() == group.size() &&
            std::all_of(found.begin(), found.end(),
                        [&](const SolverTile* tile) { return Contains(group, tile); })) {
            return true;
        }
    }
    return false;
}

// The shorter lines found at the other tiles of a crossing give way to the crossing's group.
void MatchFinder::RemoveOverlappingGroups() {
    while (_count > 1 && RemoveFirstOverlap()) {
    }
}

bool MatchFinder::RemoveFirstOverlap() {
    for (size_t i = 0; i < _count; ++i) {
        for (size_t j = 0; j < _count; ++j) {
            if (i == j) {
                continue;
            }
            const Group& g1 = _groups[i];
            const Group& g2 = _groups[j];
            bool overlap = std::any_of(g1.begin(), g1.end(),
                                       [&](const SolverTile* tile) { return Contains(g2, tile); });
            if (overlap) {
                // With equal sizes the earlier group goes.
                RemoveGroup(g1.size() > g2.size() ? j : i);
                return true;
            }
        }
    }
    return false;
}

// Moves the group's list behind the found ones, keeping the others' order and the list for reuse.
void MatchFinder::RemoveGroup(size_t index) {
    std::rotate(_groups.begin() + index, _groups.begin() + index + 1, _groups.begin() + _count);
    _count -= 1;
}

// Stable by the start tile's number; insertion sort swaps lists and so allocates nothing.
void MatchFinder::SortByNumber() {
    for (size_t i = 1; i < _count; ++i) {
        for (size_t j = i; j > 0 && _groups[j][0]->number < _groups[j - 1][0]->number; --j) {
            std::swap(_groups[j], _groups[j - 1]);
        }
    }
}

}  // namespace kolbrisk::solver
