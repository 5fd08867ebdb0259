// The raised-tile rules: crossing, preference, column top, then the row pattern table with its
// computed fallback.
#include "core/RaisedTileDesignator.h"

#include <algorithm>
#include <array>
#include <bit>
#include <optional>
#include <stdexcept>

namespace kolbrisk::core {

namespace {

struct PatternIndex {
    const char* pattern;
    int index;
};

// The choices players have learned. Ten of them differ from the computed rule (for example
// "###" raises the middle tile, where the rule would take the leftmost) and the table wins.
constexpr PatternIndex HLINE_TABLE[] = {
    {"+##", 0},    {"##+", 2},    {"++#", 0},    {"#++", 2},    {"###", 1},    {"+#+", 1},
    {"#+#", 1},    {"+++", 1},    {"#++#", 1},   {"+##+", 1},   {"++++", 1},   {"#+##", 1},
    {"##+#", 2},   {"+#+#", 0},   {"#+#+", 3},   {"++##", 0},   {"##++", 3},   {"+++#", 0},
    {"#+++", 3},   {"++#+", 0},   {"+#++", 3},   {"++++#", 0},  {"#++++", 4},  {"+++##", 0},
    {"##+++", 4},  {"+##+#", 0},  {"#+##+", 4},  {"+#+##", 0},  {"##+#+", 4},  {"++##+", 0},
    {"+##++", 4},  {"#++##", 1},  {"##++#", 3},  {"##+##", 2},  {"+#+#+", 2},  {"#+#+#", 2},
    {"#+++#", 2},  {"++#++", 2},  {"++#+#", 0},  {"#+#++", 4},  {"+#++#", 0},  {"#++#+", 4},
    {"+#+#+#", 0}, {"#+#+#+", 5}, {"++#+##", 0}, {"##+#++", 5}, {"##++##", 2}, {"++##++", 0},
    {"#++++#", 2}, {"#+##+#", 1}, {"#++#+#", 1}, {"#+#++#", 4}, {"#+#+##", 1}, {"##+#+#", 4},
    {"+##+##", 0}, {"##+##+", 5}, {"+#++##", 0}, {"##++#+", 5},
};

// CalculatePositionForHLine on a pattern as bits (bit i: the i-th tile from the left fell):
// the mean fallen place against the centre in whole numbers, leaning to the side where most
// fell; the leftmost when none did.
int RowRule(size_t size, uint64_t bits) {
    if (bits == 0) {
        return 0;
    }
    uint64_t sum = 0;
    for (uint64_t rest = bits; rest != 0; rest &= rest - 1) {
        sum += static_cast<uint64_t>(std::countr_zero(rest));
    }
    const auto count = static_cast<uint64_t>(std::popcount(bits));
    const int first = std::countr_zero(bits);
    const int last = 63 - std::countl_zero(bits);
    return 2 * sum <= (size - 1) * count ? first : last;
}

bool Contains(std::span<const Cell> cells, Cell cell) {
    return std::find(cells.begin(), cells.end(), cell) != cells.end();
}

bool InOneRow(std::span<const Cell> cells) {
    return std::all_of(cells.begin(), cells.end(), [&](Cell c) { return c.y == cells[0].y; });
}

bool InOneColumn(std::span<const Cell> cells) {
    return std::all_of(cells.begin(), cells.end(), [&](Cell c) { return c.x == cells[0].x; });
}

// The first cell with a group neighbour beside it and another above or below it.
std::optional<Cell> GetCrossPosition(std::span<const Cell> cells) {
    if (InOneRow(cells) || InOneColumn(cells)) {
        return std::nullopt;  // a straight line crosses nothing; most groups are one
    }
    for (Cell c : cells) {
        bool inRow = Contains(cells, {c.x - 1, c.y}) || Contains(cells, {c.x + 1, c.y});
        bool inColumn = Contains(cells, {c.x, c.y + 1}) || Contains(cells, {c.x, c.y - 1});
        if (inRow && inColumn) {
            return c;
        }
    }
    return std::nullopt;
}

std::optional<Cell> GetPreferredPosition(std::span<const Cell> cells,
                                         std::span<const Cell> preferred) {
    for (Cell p : preferred) {
        if (Contains(cells, p)) {
            return p;
        }
    }
    return std::nullopt;
}

bool IsVLine(std::span<const Cell> cells) {
    return !cells.empty() && InOneColumn(cells);
}

Cell Topmost(std::span<const Cell> cells) {
    return *std::max_element(cells.begin(), cells.end(), [](Cell a, Cell b) { return a.y < b.y; });
}

}  // namespace

RaisedTileDesignator::RaisedTileDesignator() {
    for (const PatternIndex& entry : HLINE_TABLE) {
        _hlinePositions.emplace(entry.pattern, entry.index);
    }
}

Cell RaisedTileDesignator::Designate(std::span<const Cell> tilePositions,
                                     std::span<const Cell> preferredTilePositions,
                                     std::span<const Cell> droppedTilePositions) {
    if (countStats) {
        totalCount += 1;
    }
    if (std::optional<Cell> cross = GetCrossPosition(tilePositions)) {
        return *cross;
    }
    if (std::optional<Cell> preferred =
            GetPreferredPosition(tilePositions, preferredTilePositions)) {
        return *preferred;
    }
    if (IsVLine(tilePositions)) {
        return Topmost(tilePositions);  // fallen tiles play no part in a column
    }
    return GetPositionForHLine(tilePositions, droppedTilePositions);
}

Cell RaisedTileDesignator::GetPositionForHLine(std::span<const Cell> tilePositions,
                                               std::span<const Cell> droppedTilePositions) {
    GetHLine(tilePositions, droppedTilePositions);
    int index = LookUpHLine();
    if (countStats) {
        auto stat = hLineStats.find(_pattern);
        if (stat == hLineStats.end()) {
            stat = hLineStats.emplace(_pattern, 0).first;
        }
        stat->second += 1;
    }
    return _sortedLine[index];
}

// The pattern's index, from the table or computed and added to it. A pattern never changes its
// index once in the table, so short patterns are also kept by their bits for a quick look-up:
// the solver designates for every merge of every candidate move it tries.
int RaisedTileDesignator::LookUpHLine() {
    size_t key = 0;
    bool cached = _pattern.size() <= MAX_CACHED_LENGTH;
    if (cached) {
        key = size_t{1} << _pattern.size();  // the leading bit keeps lengths apart
        for (size_t i = 0; i < _pattern.size(); ++i) {
            key |= _pattern[i] == '+' ? size_t{1} << i : 0;
        }
        if (_cachedIndex.empty()) {
            _cachedIndex.assign(size_t{2} << MAX_CACHED_LENGTH, -1);
        }
        if (_cachedIndex[key] >= 0) {
            return _cachedIndex[key];
        }
    }
    auto found = _hlinePositions.find(_pattern);
    if (found == _hlinePositions.end()) {
        found = _hlinePositions.emplace(_pattern, IndexOf(_pattern)).first;
    }
    if (cached) {
        _cachedIndex[key] = static_cast<int8_t>(found->second);
    }
    return found->second;
}

int RaisedTileDesignator::GetHLineIndex(int length, uint64_t fallen) {
    const auto size = static_cast<size_t>(length);
    if (size <= MAX_CACHED_LENGTH && !_cachedIndex.empty()) {
        const int8_t cached = _cachedIndex[(size_t{1} << size) | static_cast<size_t>(fallen)];
        if (cached >= 0) {
            return cached;
        }
    }
    _pattern.clear();
    for (size_t i = 0; i < size; ++i) {
        _pattern += i < 64 && ((fallen >> i) & 1) != 0 ? '+' : '#';
    }
    return LookUpHLine();
}

void RaisedTileDesignator::GetHLine(std::span<const Cell> tilePositions,
                                    std::span<const Cell> droppedTilePositions) {
    if (tilePositions.empty() || !InOneRow(tilePositions)) {
        throw std::logic_error("Not horizontal line");
    }
    _sortedLine.assign(tilePositions.begin(), tilePositions.end());
    std::sort(_sortedLine.begin(), _sortedLine.end(), [](Cell a, Cell b) { return a.x < b.x; });
    _pattern.clear();
    for (Cell c : _sortedLine) {
        _pattern += Contains(droppedTilePositions, c) ? '+' : '#';
    }
}

int RaisedTileDesignator::IndexOf(std::string_view line) {
    for (const PatternIndex& entry : HLINE_TABLE) {
        if (line == entry.pattern) {
            return entry.index;
        }
    }
    return CalculatePositionForHLine(line);
}

int RaisedTileDesignator::HLineIndex(int length, uint64_t fallen) {
    // Indexed as the designators' own quick look-up: a leading bit above the fallen bits keeps
    // the lengths apart. A function's static is built once, and safely if threads race to it;
    // it is a plain array, so building it in the middle of a game's turn allocates nothing.
    static const std::array<int8_t, (size_t{2} << MAX_CACHED_LENGTH)> shared = [] {
        std::array<int8_t, (size_t{2} << MAX_CACHED_LENGTH)> indices{};
        for (size_t size = 1; size <= MAX_CACHED_LENGTH; ++size) {
            for (uint64_t bits = 0; bits < (uint64_t{1} << size); ++bits) {
                indices[(size_t{1} << size) | bits] = static_cast<int8_t>(RowRule(size, bits));
            }
        }
        for (const PatternIndex& entry : HLINE_TABLE) {
            const std::string_view pattern = entry.pattern;
            size_t key = size_t{1} << pattern.size();
            for (size_t i = 0; i < pattern.size(); ++i) {
                key |= pattern[i] == '+' ? size_t{1} << i : 0;
            }
            indices[key] = static_cast<int8_t>(entry.index);
        }
        return indices;
    }();
    if (length <= 0) {
        return 0;  // no tile fell: the rule's leftmost
    }
    const auto size = static_cast<size_t>(length);
    const uint64_t bits = size < 64 ? fallen & ((uint64_t{1} << size) - 1) : fallen;
    if (size <= MAX_CACHED_LENGTH) {
        return shared[(size_t{1} << size) | static_cast<size_t>(bits)];
    }
    return RowRule(size, bits);  // longer than any pattern of the fixed table
}

int RaisedTileDesignator::CalculatePositionForHLine(std::string_view line) {
    size_t first = line.find('+');
    if (first == std::string_view::npos) {
        return 0;
    }
    size_t last = line.rfind('+');
    // Compare the mean index of the fallen tiles with the centre, (length - 1) / 2, in whole
    // numbers: mean <= centre is 2 * sum <= (length - 1) * count.
    size_t sum = 0;
    size_t count = 0;
    for (size_t i = 0; i < line.size(); ++i) {
        if (line[i] == '+') {
            sum += i;
            count += 1;
        }
    }
    // Lean toward the side where most tiles fell; a tie keeps the left.
    return static_cast<int>(2 * sum <= (line.size() - 1) * count ? first : last);
}

}  // namespace kolbrisk::core
