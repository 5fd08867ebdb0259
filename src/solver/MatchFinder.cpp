// The solver's group search: scan, duplicate test, overlap removal and the stable order by number.
#include "solver/MatchFinder.h"

#include <algorithm>

namespace kolbrisk::solver {

namespace {

bool Contains(const Group& group, const SolverTile* tile) {
    return std::find(group.begin(), group.end(), tile) != group.end();
}

}  // namespace

std::span<const Group> MatchFinder::FindAll() {
    _xMin = 0;
    _xMax = _solverGrid.Width - 1;
    _yMin = 0;
    _yMax = _solverGrid.Height - 1;
    return Find();
}

std::span<const Group> MatchFinder::Find() {
    _count = 0;
    for (int y = _yMin; y <= _yMax; ++y) {
        for (int x = _xMin; x <= _xMax; ++x) {
            FindGroup(x, y);
        }
    }
    RemoveOverlappingGroups();
    SortByNumber();
    return {_groups.data(), _count};
}

// Tiles beyond the start in one direction that carry its number, up to a gap, the window's edge
// or a waiting next tile.
int MatchFinder::RunLength(int startX, int startY, int dx, int dy, int number) const {
    int length = 0;
    int x = startX + dx;
    int y = startY + dy;
    while (x >= _xMin && x <= _xMax && y >= _yMin && y <= _yMax) {
        const SolverTile* tile = _solverGrid.Get(x, y);
        if (tile == nullptr || tile->nextTile || tile->number != number) {
            break;
        }
        length += 1;
        x += dx;
        y += dy;
    }
    return length;
}

void MatchFinder::AppendRun(Group& group, int startX, int startY, int dx, int dy, int length) {
    for (int i = 1; i <= length; ++i) {
        group.push_back(_solverGrid.Get(startX + i * dx, startY + i * dy));
    }
}

void MatchFinder::FindGroup(int x, int y) {
    SolverTile* start = _solverGrid.Get(x, y);
    if (start == nullptr || start->nextTile) {
        return;
    }
    int left = RunLength(x, y, -1, 0, start->number);
    int right = RunLength(x, y, 1, 0, start->number);
    int up = RunLength(x, y, 0, 1, start->number);
    int down = RunLength(x, y, 0, -1, start->number);
    bool rowLine = left + right > 1;
    bool columnLine = up + down > 1;
    if (!rowLine && !columnLine) {
        return;  // fewer than three tiles
    }

    if (_count == _groups.size()) {
        _groups.emplace_back();
    }
    Group& group = _groups[_count];
    group.clear();
    group.push_back(start);
    if (rowLine) {
        AppendRun(group, x, y, -1, 0, left);
        AppendRun(group, x, y, 1, 0, right);
    }
    if (columnLine) {
        AppendRun(group, x, y, 0, 1, up);
        AppendRun(group, x, y, 0, -1, down);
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
    while (RemoveFirstOverlap()) {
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
