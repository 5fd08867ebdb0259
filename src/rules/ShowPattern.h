// The order in which the tiles of a new game's start block appear: one wave number (1 to 4)
// per cell of a 6 × 4 block, listed from the block's top row down.
#pragma once

#include <functional>
#include <vector>

namespace kolbrisk::rules {

class ShowPattern {
public:
    ShowPattern(int cols, int rows, std::vector<int> order)
        : _cols(cols), _rows(rows), _order(std::move(order)) {}

    // The wave of the cell (col, row), rows counted from the bottom of the block.
    int GetOrder(int col, int row) const;

private:
    int _cols;
    int _rows;
    std::vector<int> _order;
};

// The six reveal patterns in a shuffled order, handed out in turn, one per new game.
class TilesShowPatterns {
public:
    // Shuffles with keys from `random` (0 to 999), which is never the game's own random source:
    // the reveal order is not part of a game's replay.
    explicit TilesShowPatterns(const std::function<int(int bound)>& randomBelow);

    const ShowPattern& GetPattern();
    const std::vector<ShowPattern>& Patterns() const { return _patterns; }

private:
    void AddPatterns();
    void Shuffle(const std::vector<int>& keys);
    std::vector<ShowPattern> _patterns;
    int _current = 0;
};

}  // namespace kolbrisk::rules
