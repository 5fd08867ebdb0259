// The solver's own search for groups of three or more equal numbers on a solver grid. It keeps
// the game finder's scan order, grouping, overlap removal and final order, so the solver merges
// what the game merges, but it keeps waiting next tiles out by their flag instead of by rows.
#pragma once

#include <span>
#include <vector>

#include "solver/SolverGrid.h"

namespace kolbrisk::solver {

// A group's tiles in finding order; the first is the tile it was found at.
using Group = std::vector<SolverTile*>;

class MatchFinder {
public:
    explicit MatchFinder(SolverGrid& solverGrid) : _solverGrid(solverGrid) {}

    // Searches the whole grid, next-tile rows included.
    std::span<const Group> FindAll();

    // Searches the current window. The groups, lowest number first, stay valid until the next
    // search; their lists are reused then, so a search in steady state does not allocate.
    std::span<const Group> Find();

private:
    int RunLength(int startX, int startY, int dx, int dy, int number) const;
    void AppendRun(Group& group, int startX, int startY, int dx, int dy, int length);
    void FindGroup(int x, int y);
    bool IsDuplicate(const Group& group) const;
    void RemoveOverlappingGroups();
    bool RemoveFirstOverlap();
    void RemoveGroup(size_t index);
    void SortByNumber();

    SolverGrid& _solverGrid;
    int _xMin = 0;
    int _xMax = -1;
    int _yMin = 0;
    int _yMax = -1;
    // The first _count lists are the found groups; the rest are spare lists kept for reuse.
    std::vector<Group> _groups;
    size_t _count = 0;
};

}  // namespace kolbrisk::solver
