// The solver's own search for groups of three or more equal numbers on a solver grid. It keeps
// the game finder's scan order, grouping, overlap removal and final order, so the solver merges
// what the game merges, but it keeps waiting next tiles out by their flag instead of by rows.
#pragma once

#include <span>
#include <vector>

#include "core/Cell.h"
#include "solver/SolverGrid.h"

namespace kolbrisk::solver {

// A group's tiles in finding order; the first is the tile it was found at.
using Group = std::vector<SolverTile*>;

class MatchFinder {
public:
    explicit MatchFinder(SolverGrid& solverGrid) : _solverGrid(solverGrid) {}

    // Searches the whole grid, next-tile rows included.
    std::span<const Group> FindAll();

    // The same groups as FindAll, found by looking only at the lines through the given cells;
    // exact whenever every line of three on the grid passes through one of them. A caller that
    // knows which cells changed since the last search passes those and GetLineCells().
    std::span<const Group> FindAllThrough(std::span<const core::Cell> cells);

    // Searches the current window. The groups, lowest number first, stay valid until the next
    // search; their lists are reused then, so a search in steady state does not allocate.
    std::span<const Group> Find();

    // Every cell of a line of three met by the last search, in scan order.
    std::span<const core::Cell> GetLineCells() const { return _lineCells; }

private:
    // The extent of a line of three or more through a cell in one direction, inclusive.
    struct Run {
        int from = 0;
        int to = -1;
        bool IsLine() const { return to >= from; }
    };

    void SetWholeGrid();
    void ClearLines();
    int NumberAt(int x, int y) const;
    void AddRowLine(int y, int from, int to);
    void AddColumnLine(int x, int from, int to);
    void AddLinesThrough(core::Cell cell);
    std::span<const Group> GroupLines();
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
    // Per cell: the row and the column line through it, if any; only _lineCells are ever set, so
    // clearing them is enough between searches.
    int _runsWidth = 0;
    int _runsHeight = 0;
    std::vector<Run> _rowRuns;
    std::vector<Run> _columnRuns;
    std::vector<core::Cell> _lineCells;
    std::vector<int> _columnOnlyFrom;  // per column, the column line whose group was found last
    // The first _count lists are the found groups; the rest are spare lists kept for reuse.
    std::vector<Group> _groups;
    size_t _count = 0;
};

}  // namespace kolbrisk::solver
