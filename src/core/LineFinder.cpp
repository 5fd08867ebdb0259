// The group search cell by cell; the order of the groups decides which merges first, so every
// step keeps the order the game has always used.
#include "core/LineFinder.h"

#include <algorithm>
#include <bit>

namespace kolbrisk::core {

bool LineGroup::Contains(int cell) const {
    return std::find(cells.begin(), cells.begin() + size, static_cast<int16_t>(cell)) !=
           cells.begin() + size;
}

const std::vector<LineGroup>& LineFinder::Find(std::span<const int> numbers, int width,
                                               int height) {
    _numbers = numbers;
    _width = width;
    _height = height;
    MarkLines();
    Search(_inLine);
    return _groups;
}

const std::vector<LineGroup>& LineFinder::FindMarked(std::span<const int> numbers, int width,
                                                     int height, std::span<const uint64_t> marks) {
    _numbers = numbers;
    _width = width;
    _height = height;
    Search(marks);
    return _groups;
}

// Groups that share a tile share its number, and the list is sorted stably by number, so the first
// group is one of the lowest number that has a line. While none of that number's cells lies on
// a row line and a column line at once, its lines are its groups, apart from each other and each
// found first at its first cell in scan order: its leftmost cell in a row, its bottom cell in a
// column. So the first group is the line through the number's first line cell in scan order,
// built as FindGroup builds it there. A crossing takes the whole search.
const LineGroup* LineFinder::FindFirst(std::span<const int> numbers, int width, int height,
                                       std::span<const uint64_t> rowLines,
                                       std::span<const uint64_t> columnLines) {
    _numbers = numbers;
    _width = width;
    _height = height;
    // Line cells hold numbers, so 0 means none was met yet.
    int lowest = 0;
    int lowY = height;
    int highY = -1;
    for (int y = 0; y < height; ++y) {
        const auto at = static_cast<size_t>(y);
        uint64_t bits = rowLines[at] | columnLines[at];
        if (bits == 0) {
            continue;
        }
        lowY = std::min(lowY, y);
        highY = y;
        const int* row = numbers.data() + static_cast<size_t>(y) * static_cast<size_t>(width);
        for (; bits != 0; bits &= bits - 1) {
            const int number = row[std::countr_zero(bits)];
            lowest = lowest == 0 ? number : std::min(lowest, number);
        }
    }
    if (lowest == 0) {
        _groups.clear();
        return nullptr;
    }
    int startX = -1;
    int startY = -1;
    bool onRow = false;
    for (int y = lowY; y <= highY; ++y) {
        const auto at = static_cast<size_t>(y);
        const int* row = numbers.data() + static_cast<size_t>(y) * static_cast<size_t>(width);
        uint64_t ofLowest = 0;
        for (uint64_t bits = rowLines[at] | columnLines[at]; bits != 0; bits &= bits - 1) {
            const int x = std::countr_zero(bits);
            ofLowest |= row[x] == lowest ? uint64_t{1} << x : 0;
        }
        const uint64_t onRows = rowLines[at] & ofLowest;
        const uint64_t onColumns = columnLines[at] & ofLowest;
        if ((onRows & onColumns) != 0) {
            if (_inLine.size() < static_cast<size_t>(height)) {
                _inLine.resize(static_cast<size_t>(height));
            }
            for (size_t r = 0; r < static_cast<size_t>(height); ++r) {
                _inLine[r] = rowLines[r] | columnLines[r];
            }
            Search(_inLine);
            return &_groups.front();
        }
        if (startX < 0 && ofLowest != 0) {
            startX = std::countr_zero(ofLowest);
            startY = y;
            onRow = ((onRows >> startX) & 1) != 0;
        }
    }
    _groups.clear();
    LineGroup& group = _groups.emplace_back();
    group.number = lowest;
    group.Add(startX + startY * width);
    if (onRow) {
        Run(startX, startY, -1, 0, lowest, group);
        Run(startX, startY, 1, 0, lowest, group);
    } else {
        Run(startX, startY, 0, 1, lowest, group);
        Run(startX, startY, 0, -1, lowest, group);
    }
    return &group;
}

// A group can only start at a cell of three equal numbers in a line; most boards searched (the
// last round of every sequence) have none, and the others only a few such cells. They are taken
// in cell order.
void LineFinder::Search(std::span<const uint64_t> marks) {
    _groups.clear();
    for (int y = 0; y < _height; ++y) {
        for (uint64_t bits = marks[static_cast<size_t>(y)]; bits != 0; bits &= bits - 1) {
            FindGroup(std::countr_zero(bits), y);
        }
    }
    if (_groups.empty()) {
        return;
    }
    RemoveOverlappingGroups();
    SortByNumber();
}

// A group exists exactly when three equal numbers stand in a row or a column.
bool LineFinder::AnyLine(std::span<const int> numbers, int width, int height) {
    const int* n = numbers.data();
    for (int y = 0; y < height; ++y) {
        const int* row = n + y * width;
        for (int x = 0; x + 2 < width; ++x) {
            if (row[x] != 0 && row[x + 1] == row[x] && row[x + 2] == row[x]) {
                return true;
            }
        }
    }
    for (int y = 0; y + 2 < height; ++y) {
        const int* row = n + y * width;
        for (int x = 0; x < width; ++x) {
            if (row[x] != 0 && row[x + width] == row[x] && row[x + 2 * width] == row[x]) {
                return true;
            }
        }
    }
    return false;
}

void LineFinder::MarkLines() {
    if (_inLine.size() < static_cast<size_t>(_height)) {
        _inLine.resize(static_cast<size_t>(_height));
    }
    std::fill(_inLine.begin(), _inLine.begin() + _height, 0);
    const int* n = _numbers.data();
    for (int y = 0; y < _height; ++y) {
        const int at = y * _width;
        for (int x = 0; x + 2 < _width; ++x) {
            const int v = n[at + x];
            if (v != 0 && n[at + x + 1] == v && n[at + x + 2] == v) {
                _inLine[static_cast<size_t>(y)] |= uint64_t{7} << x;
            }
        }
    }
    for (int y = 0; y + 2 < _height; ++y) {
        const int at = y * _width;
        for (int x = 0; x < _width; ++x) {
            const int v = n[at + x];
            if (v != 0 && n[at + x + _width] == v && n[at + x + 2 * _width] == v) {
                for (int k = 0; k < 3; ++k) {
                    _inLine[static_cast<size_t>(y + k)] |= uint64_t{1} << x;
                }
            }
        }
    }
}

int LineFinder::At(int x, int y) const {
    if (x < 0 || x >= _width || y < 0 || y >= _height) {
        return 0;
    }
    return _numbers[static_cast<size_t>(x + y * _width)];
}

int LineFinder::RunLength(int x, int y, int dx, int dy, int number) const {
    int length = 0;
    for (x += dx, y += dy; At(x, y) == number; x += dx, y += dy) {
        ++length;
    }
    return length;
}

void LineFinder::Run(int x, int y, int dx, int dy, int number, LineGroup& into) const {
    for (x += dx, y += dy; At(x, y) == number; x += dx, y += dy) {
        into.Add(x + y * _width);
    }
}

void LineFinder::FindGroup(int x, int y) {
    const int number = At(x, y);
    // Most cells have no neighbour of their number, so no line through them; skip the runs.
    if (number == 0 || (At(x - 1, y) != number && At(x + 1, y) != number &&
                        At(x, y - 1) != number && At(x, y + 1) != number)) {
        return;
    }
    const bool row = RunLength(x, y, -1, 0, number) + RunLength(x, y, 1, 0, number) > 1;
    const bool column = RunLength(x, y, 0, 1, number) + RunLength(x, y, 0, -1, number) > 1;
    if (!row && !column) {
        return;  // fewer than three tiles
    }
    LineGroup group;
    group.number = number;
    group.Add(x + y * _width);
    if (row) {
        Run(x, y, -1, 0, number, group);
        Run(x, y, 1, 0, number, group);
    }
    if (column) {
        Run(x, y, 0, 1, number, group);
        Run(x, y, 0, -1, number, group);
    }
    // The same group is found again from each of its other cells.
    for (const LineGroup& found : _groups) {
        if (found.size == group.size &&
            std::all_of(found.cells.begin(), found.cells.begin() + found.size,
                        [&](int16_t cell) { return group.Contains(cell); })) {
            return;
        }
    }
    _groups.push_back(group);
}

// The shorter lines found at the other tiles of a crossing give way to the crossing's group;
// of two equal groups, the earlier one goes.
void LineFinder::RemoveOverlappingGroups() {
    for (;;) {
        bool found = false;
        size_t remove = 0;
        for (size_t i = 0; i < _groups.size() && !found; ++i) {
            for (size_t j = 0; j < _groups.size() && !found; ++j) {
                if (i == j) {
                    continue;
                }
                const LineGroup& g1 = _groups[i];
                const LineGroup& g2 = _groups[j];
                if (std::any_of(g1.cells.begin(), g1.cells.begin() + g1.size,
                                [&](int16_t cell) { return g2.Contains(cell); })) {
                    found = true;
                    remove = g1.size > g2.size ? j : i;
                }
            }
        }
        if (!found) {
            return;
        }
        _groups.erase(_groups.begin() + static_cast<std::ptrdiff_t>(remove));
    }
}

// A stable insertion sort: std::stable_sort may take a buffer from the heap.
void LineFinder::SortByNumber() {
    for (size_t i = 1; i < _groups.size(); ++i) {
        for (size_t j = i; j > 0 && _groups[j].number < _groups[j - 1].number; --j) {
            std::swap(_groups[j], _groups[j - 1]);
        }
    }
}

}  // namespace kolbrisk::core
