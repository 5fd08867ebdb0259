/*
 * Grows runs of equal numbers outward from each tile inside the stored bounds and joins the runs
 * of a long enough row or column with that tile into one group. Repeats are refused as they arise,
 * then overlapping groups are thinned until no tile is left in two, and the rest are sorted by
 * number. The list, bounds and run buffers are members that the next search overwrites.
 */
#include "rules/MatchFinder.h"

#include <algorithm>

#include "rules/Tile.h"

namespace kolbrisk::rules {

namespace {
bool Contains(const Group& group, const Tile* tile) {
    return std::find(group.begin(), group.end(), tile) != group.end();
}
}  // namespace

const std::vector<Group>& MatchFinder::Find(const TileArray& tiles) {
    // Only the address is kept: FindGroups needs a Find before it, and the array must outlive the
    // calls.
    _tiles = &tiles;
    _xMin = 0;
    _xMax = tiles.Width - 1;
    _yMin = 0;
    _yMax = tiles.Height - 1;
    return FindGroups();
}

const std::vector<Group>& MatchFinder::FindGroups() {
    _groups.clear();
    for (int y = _yMin; y <= _yMax; ++y) {
        for (int x = _xMin; x <= _xMax; ++x) {
            FindGroup(x, y);
        }
    }
    RemoveOverlappingGroups();
    // Groups of the same number stay in scan order, lowest y first, then lowest x.
    std::stable_sort(_groups.begin(), _groups.end(), [](const Group& a, const Group& b) {
        return a.front()->number < b.front()->number;
    });
    return _groups;
}

// The start cell must hold a tile; it is not part of the run, which lists the nearest tile first.
void MatchFinder::GetWithSameNumbers(int startX, int startY, int dx, int dy, Group& run) const {
    run.clear();
    const int number = _tiles->Get(startX, startY)->number;
    for (int x = startX + dx, y = startY + dy; x >= _xMin && x <= _xMax && y >= _yMin && y <= _yMax;
         x += dx, y += dy) {
        Tile* tile = _tiles->Get(x, y);
        if (!tile || tile->number != number) {
            break;
        }
        run.push_back(tile);
    }
}

bool MatchFinder::SameNumberAt(int x, int y, int number) const {
    if (x < _xMin || x > _xMax || y < _yMin || y > _yMax) {
        return false;
    }
    const Tile* tile = _tiles->Get(x, y);
    return tile && tile->number == number;
}

void MatchFinder::FindGroup(int x, int y) {
    Tile* start = _tiles->Get(x, y);
    if (!start) {
        return;
    }
    // Most cells have no neighbour of their number, so no line through them; skip the runs.
    const int number = start->number;
    if (!SameNumberAt(x - 1, y, number) && !SameNumberAt(x + 1, y, number) &&
        !SameNumberAt(x, y - 1, number) && !SameNumberAt(x, y + 1, number)) {
        return;
    }
    GetWithSameNumbers(x, y, -1, 0, _left);
    GetWithSameNumbers(x, y, +1, 0, _right);
    GetWithSameNumbers(x, y, 0, +1, _up);
    GetWithSameNumbers(x, y, 0, -1, _down);
    // The start is the third tile: one equal on each side gives 1 + 1 > 1. A row of three with one
    // equal tile above stays three, as the short column is left out.
    const bool row = _left.size() + _right.size() > 1;
    const bool column = _up.size() + _down.size() > 1;
    if (!row && !column) {
        return;  // fewer than three tiles
    }
    Group group{start};
    if (row) {
        group.insert(group.end(), _left.begin(), _left.end());
        group.insert(group.end(), _right.begin(), _right.end());
    }
    if (column) {
        group.insert(group.end(), _up.begin(), _up.end());
        group.insert(group.end(), _down.begin(), _down.end());
    }
    if (group.size() < 3) {
        return;
    }
    // The tiles of a plain line yield the same group in different orders. No tile is twice in a
    // group, so equal size and containment prove two groups equal.
    for (const Group& found : _groups) {
        if (found.size() == group.size() &&
            std::all_of(found.begin(), found.end(),
                        [&](const Tile* t) { return Contains(group, t); })) {
            return;
        }
    }
    _groups.push_back(std::move(group));
}

// The shorter lines found at the other tiles of a crossing give way to the crossing's group;
// of two equal groups, the earlier one goes.
void MatchFinder::RemoveOverlappingGroups() {
    // An erase shifts the indexes, so each pass drops one group and searches again; the shrinking
    // list ends the loop.
    for (;;) {
        bool found = false;
        size_t remove = 0;
        for (size_t i = 0; i < _groups.size() && !found; ++i) {
            for (size_t j = 0; j < _groups.size() && !found; ++j) {
                if (i == j) {
                    continue;
                }
                const Group& g1 = _groups[i];
                const Group& g2 = _groups[j];
                if (std::any_of(g1.begin(), g1.end(),
                                [&](const Tile* t) { return Contains(g2, t); })) {
                    found = true;
                    remove = g1.size() > g2.size() ? j : i;
                }
            }
        }
        if (!found) {
            return;
        }
        _groups.erase(_groups.begin() + static_cast<std::ptrdiff_t>(remove));
    }
}

}  // namespace kolbrisk::rules
