// Finds the groups of tiles that merge: lines of three or more equal numbers in a row or a
// column of the board, lines sharing a tile forming one group; in a fixed order.
#pragma once

#include <vector>

#include "rules/TileArray.h"

namespace kolbrisk::rules {

class Tile;

using Group = std::vector<Tile*>;

class MatchFinder {
public:
    // Searches the board rows of `tiles`; the list is replaced by the next search.
    const std::vector<Group>& Find(const TileArray& tiles);
    const std::vector<Group>& FindGroups();

private:
    void GetWithSameNumbers(int startX, int startY, int dx, int dy, Group& run) const;
    bool SameNumberAt(int x, int y, int number) const;
    void FindGroup(int x, int y);
    void RemoveOverlappingGroups();

    const TileArray* _tiles = nullptr;
    int _xMin = 0;
    int _xMax = 0;
    int _yMin = 0;
    int _yMax = 0;
    std::vector<Group> _groups;
    Group _left, _right, _up, _down;
};

}  // namespace kolbrisk::rules
