/*
 * Builds the fixed reveal patterns, puts them in random order once in the constructor, and hands
 * them out in a cycle. A pattern maps a cell to its wave number.
 */
#include "rules/ShowPattern.h"

#include <algorithm>
#include <numeric>

#include "engine/Log.h"

namespace kolbrisk::rules {

int ShowPattern::GetOrder(int col, int row) const {
    if (_cols == 0 && _rows == 0) {
        return 1;
    }
    // Rows count from the bottom but the list starts at the top: in a 6 x 4 block, cell (1, 0) is
    // entry 1 + 3 * 6 = 19 and cell (0, 3) is entry 0.
    const int index = col + (_rows - 1 - row) * _cols;
    if (index < 0 || index >= static_cast<int>(_order.size())) {
        return 1;  // a cell outside a short order array shows in the first wave
    }
    return _order[static_cast<size_t>(index)];
}

TilesShowPatterns::TilesShowPatterns(const std::function<int(int bound)>& randomBelow) {
    AddPatterns();
    std::vector<int> keys;
    for (size_t i = 0; i < _patterns.size(); ++i) {
        // One key per pattern, so the patterns must have been added first.
        keys.push_back(randomBelow(1000));
    }
    Shuffle(keys);
}

void TilesShowPatterns::AddPatterns() {
    // Top row first, six entries per row.
    const std::vector<std::vector<int>> orders = {
        {4, 4, 4, 4, 4, 4, 3, 3, 3, 3, 3, 3, 2, 2, 2, 2, 2, 2, 1, 1, 1, 1, 1, 1},
        {1, 1, 1, 1, 1, 1, 2, 2, 2, 2, 2, 2, 3, 3, 3, 3, 3, 3, 4, 4, 4, 4, 4, 4},
        {1, 2, 3, 3, 2, 1, 2, 3, 4, 4, 3, 2, 2, 3, 4, 4, 3, 2, 1, 2, 3, 3, 2, 1},
        {1, 2, 3, 3, 2, 1, 1, 2, 4, 4, 2, 1, 1, 2, 4, 4, 2, 1, 1, 2, 3, 3, 2, 1},
        {4, 3, 2, 2, 3, 4, 4, 3, 1, 1, 3, 4, 4, 3, 1, 1, 3, 4, 4, 3, 2, 2, 3, 4},
        {1, 2, 3, 3, 2, 1, 2, 2, 3, 3, 2, 2, 3, 3, 3, 3, 3, 3, 4, 4, 4, 4, 4, 4},
    };
    for (const auto& order : orders) {
        if (order.size() != 24) {
            // A wrong size is only logged and the pattern is still used; GetOrder copes with
            // missing entries.
            engine::Log("Wrong size of order array (6 x 4)");
        }
        _patterns.emplace_back(6, 4, order);
    }
}

void TilesShowPatterns::Shuffle(const std::vector<int>& keys) {
    std::vector<size_t> indices(_patterns.size());
    std::iota(indices.begin(), indices.end(), 0);
    // Keys 500, 20, 500 give the order 1, 0, 2: equal keys keep the listed order.
    std::stable_sort(indices.begin(), indices.end(),
                     [&](size_t a, size_t b) { return keys[a] < keys[b]; });
    std::vector<ShowPattern> shuffled;
    for (size_t i : indices) {
        shuffled.push_back(_patterns[i]);
    }
    _patterns = std::move(shuffled);
}

const ShowPattern& TilesShowPatterns::GetPattern() {
    const ShowPattern& pattern = _patterns[static_cast<size_t>(_current)];
    // After the last pattern the first comes round again, in the same shuffled order.
    _current = (_current + 1) % static_cast<int>(_patterns.size());
    return pattern;
}

}  // namespace kolbrisk::rules
