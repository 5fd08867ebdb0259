// Chooses which tile of a merging group survives and is raised. Replayed games and the solver's
// predictions depend on this choice, so it follows a fixed order of rules and a fixed table.
#pragma once

#include <cstdint>
#include <map>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/Cell.h"

namespace kolbrisk::core {

class RaisedTileDesignator {
public:
    // Row-line drop patterns ("#" stays, "+" just fell, left to right) to the raised tile's
    // index from the left.
    using HLinePositions = std::map<std::string, int, std::less<>>;

    // Starts with the fixed table of patterns.
    RaisedTileDesignator();

    // Returns one cell of tilePositions: the crossing of a row and a column line, else the first
    // preferred cell in the group, else the top of a column line, else the row line's choice.
    // Throws "Not horizontal line" for a group that is none of these.
    Cell Designate(std::span<const Cell> tilePositions,
                   std::span<const Cell> preferredTilePositions,
                   std::span<const Cell> droppedTilePositions);

    // The row rule's index, from the left, for a line of `length` tiles whose fallen tiles are the
    // set bits of `fallen` (bit i: the i-th tile from the left): what Designate picks for a row
    // line with no crossing and no preferred cell. Counts nothing; for the solver's fast search.
    int GetHLineIndex(int length, uint64_t fallen);
    // The same index without a designator: from one table of every short pattern, built once
    // and never changed, so that any number of games on any threads share it. Adds nothing to
    // any designator's table.
    static int HLineIndex(int length, uint64_t fallen);

    // The table with every computed pattern met so far; for diagnostics.
    const HLinePositions& GetHLinePositions() const { return _hlinePositions; }

    bool countStats = false;  // count designations below (diagnostics; changes no result)
    int totalCount = 0;
    std::map<std::string, int, std::less<>> hLineStats;

private:
    Cell GetPositionForHLine(std::span<const Cell> tilePositions,
                             std::span<const Cell> droppedTilePositions);
    void GetHLine(std::span<const Cell> tilePositions, std::span<const Cell> droppedTilePositions);
    int LookUpHLine();
    static int CalculatePositionForHLine(std::string_view line);
    // The fixed table's index for a pattern, else the computed one.
    static int IndexOf(std::string_view line);

    static constexpr size_t MAX_CACHED_LENGTH = 12;

    HLinePositions _hlinePositions;
    // Working space of the row rule, kept so that a designation does not allocate.
    std::vector<Cell> _sortedLine;
    std::string _pattern;
    std::vector<int8_t> _cachedIndex;  // by length bit and fallen bits; -1 until looked up
};

}  // namespace kolbrisk::core
