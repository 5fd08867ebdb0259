// Finds the groups that merge on a board of numbers: lines of three or more equal numbers in a
// row or a column of the playing rows, lines sharing a tile forming one group, in a fixed order
// (by cell, the crossing's group winning over its shorter lines, then stably by number). Works
// on plain numbers so that the turn and the next tiles' check can ask about boards that exist
// only as a snapshot; allocates nothing once its lists have grown.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

namespace kolbrisk::core {

struct LineGroup {
    // Cell indices: the cell the group was found from, its row to the left and right, then its
    // column up and down. A line can cross a whole row and a whole column.
    std::array<int16_t, 32> cells{};
    int size = 0;
    int number = 0;

    bool Contains(int cell) const;
    void Add(int cell) { cells[static_cast<size_t>(size++)] = static_cast<int16_t>(cell); }
};

class LineFinder {
public:
    LineFinder() {
        _groups.reserve(64);
        _inLine.resize(64);  // boards of up to 64 rows search without allocating
    }

    // `numbers` holds every cell (0 empty), rows from the bottom, `width` wide (at most 64, a row
    // of marks is one word); only the first `height` rows are searched. The list is replaced by
    // the next search.
    const std::vector<LineGroup>& Find(std::span<const int> numbers, int width, int height);
    // The same groups from the cells of the lines of three, given per row as bits (bit x for
    // column x), as a board that keeps its pairs of equal numbers works them out.
    const std::vector<LineGroup>& FindMarked(std::span<const int> numbers, int width, int height,
                                             std::span<const uint64_t> marks);
    // The first group Find would list, from the cells of the row lines and of the column lines,
    // given per row as bits: what a turn merges next. None when there is no line.
    const LineGroup* FindFirst(std::span<const int> numbers, int width, int height,
                               std::span<const uint64_t> rowLines,
                               std::span<const uint64_t> columnLines);
    // Whether Find would find any group, without building them.
    static bool AnyLine(std::span<const int> numbers, int width, int height);

private:
    void Search(std::span<const uint64_t> marks);
    void MarkLines();
    int At(int x, int y) const;
    void FindGroup(int x, int y);
    void Run(int x, int y, int dx, int dy, int number, LineGroup& into) const;
    int RunLength(int x, int y, int dx, int dy, int number) const;
    void RemoveOverlappingGroups();
    void SortByNumber();

    std::span<const int> _numbers;
    int _width = 0;
    int _height = 0;
    std::vector<LineGroup> _groups;
    std::vector<uint64_t> _inLine;  // per searched row, bit x: part of three equal numbers in a line
};

}  // namespace kolbrisk::core
