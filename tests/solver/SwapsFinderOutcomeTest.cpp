// Pins every result of the swap search over many seeded boards, so that a change to the
// simulation or to its speed-ups cannot slip through unnoticed. The pinned value was computed by
// the first, plain implementation, which searched the whole grid after every change.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "core/RaisedTileDesignator.h"
#include "solver/SwapsFinder.h"

namespace kolbrisk::solver {
namespace {

// FNV-1a over 64 bits.
class Hash {
public:
    void Add(int64_t value) {
        for (int i = 0; i < 8; ++i) {
            AddByte(static_cast<uint8_t>(value >> (8 * i)));
        }
    }
    void Add(const std::string& text) {
        for (char c : text) {
            AddByte(static_cast<uint8_t>(c));
        }
        Add(static_cast<int64_t>(text.size()));
    }
    uint64_t Value() const { return _value; }

private:
    void AddByte(uint8_t byte) {
        _value ^= byte;
        _value *= 1099511628211u;
    }
    uint64_t _value = 14695981039346656037u;
};

// A 6 x 7 board at rest: columns of random heights, numbers 1 to 4 redrawn where they would end a
// line, and up to four next tiles waiting above.
SolverBoard RandomBoard(std::mt19937& random) {
    auto draw = [&](int n) { return static_cast<int>(random() % static_cast<uint32_t>(n)); };
    constexpr int WIDTH = 6;
    constexpr int HEIGHT = 7;
    std::vector<std::vector<int>> numbers(WIDTH, std::vector<int>(HEIGHT, 0));
    SolverBoard board{WIDTH, HEIGHT, 2, {}};
    for (int x = 0; x < WIDTH; ++x) {
        int top = 2 + draw(HEIGHT - 1);
        for (int y = 0; y < top; ++y) {
            int& n = numbers[x][y];
            do {
                n = 1 + draw(4);
            } while ((x >= 2 && numbers[x - 1][y] == n && numbers[x - 2][y] == n) ||
                     (y >= 2 && numbers[x][y - 1] == n && numbers[x][y - 2] == n));
            board.tiles.push_back({x, y, n, false});
        }
    }
    int nextTiles = draw(5);
    for (int i = 0; i < nextTiles; ++i) {
        int x = draw(WIDTH);
        int y = HEIGHT;
        for (const BoardTile& tile : board.tiles) {
            if (tile.x == x && tile.y >= y) {
                y = tile.y + 1;
            }
        }
        if (y < HEIGHT + 2) {
            board.tiles.push_back({x, y, 1 + draw(4), true});
        }
    }
    return board;
}

struct Outcome {
    int64_t candidates = 0;
    int64_t merges = 0;
    uint64_t hash = 0;
};

Outcome SearchSeededBoards(bool plain) {
    std::mt19937 random(2024);
    core::RaisedTileDesignator designator;
    SwapsFinder finder(designator);
    finder.SetPlainSimulation(plain);
    Hash hash;
    Outcome outcome;
    for (int i = 0; i < 150; ++i) {
        SolverBoard board = RandomBoard(random);
        auto draw = [&](int n) { return static_cast<int>(random() % static_cast<uint32_t>(n)); };
        TurnState state{.barriers = draw(4) == 0 ? 1 : 0,
                        .filledPoints = draw(6),
                        .points = 6,
                        .nextAdvanceAt = 4 + draw(3),
                        .nextRemoveNumber = 1 + draw(2)};
        for (const SwapResult& r : finder.Find(board, state)) {
            for (int64_t value : {r.Tile1, r.Tile2, r.ComboMultiplier1, r.Score1,
                                  r.ComboMultiplier2, r.Score2, r.RemainingTiles, r.MaxHeight}) {
                hash.Add(value);
            }
            for (int height : r.Heights) {
                hash.Add(height);
            }
            hash.Add(r.DumpedGrid);
            outcome.candidates += 1;
            outcome.merges += r.ComboMultiplier1 + r.ComboMultiplier2;
        }
    }
    outcome.hash = hash.Value();
    return outcome;
}

// Both simulations: the solver grid's and the bitboard's.
TEST(SwapsFinderOutcomeTest, ResultsOfManySeededBoardsStayTheSame) {
    for (bool plain : {true, false}) {
        const Outcome outcome = SearchSeededBoards(plain);
        // The boards make merges, not just quiet swaps.
        EXPECT_GT(outcome.merges, outcome.candidates / 4) << plain;
        EXPECT_EQ(outcome.candidates, 33394) << plain;
        EXPECT_EQ(outcome.hash, 10103931303905053411u) << plain;
    }
}

}  // namespace
}  // namespace kolbrisk::solver
