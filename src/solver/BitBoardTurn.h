// The swap search's turn simulation on bitboards: one bit per cell, a mask of board tiles per
// number, so a search for lines is a few shifts per number and a drop moves bits. It plays
// exactly the turn of the plain simulation on the solver grid, several times faster; the swap
// search uses it for every board of at most 64 cells.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "core/Cell.h"
#include "core/RaisedTileDesignator.h"
#include "solver/SolverGrid.h"
#include "solver/SwapResult.h"
#include "solver/TurnState.h"

namespace kolbrisk::solver {

class BitBoardTurn {
public:
    // Whether a board can be played here: at most 64 cells, every tile inside them, and numbers
    // spread over a range small enough to keep one mask per number.
    static bool Fits(const SolverBoard& board);

    explicit BitBoardTurn(core::RaisedTileDesignator& raisedTileDesignator);

    // Takes a board that Fits and the turn's values for the candidates that follow.
    void Build(const SolverBoard& board, const TurnState& state);

    // The board tile in a cell as its index in the board's list, or -1 (empty, or a next tile).
    int BoardTileAt(int x, int y) const;

    // Plays the turn after swapping the board tiles in two cells, from the built board, and
    // fills every field of `result` except the tiles.
    void Simulate(core::Cell cell1, core::Cell cell2, SwapResult& result);

private:
    using Mask = uint64_t;

    // Room for the dump with one character per cell and a line break per row.
    static constexpr size_t TEXT_ROOM = 64 + 64;

    // The working board: tiles, waiting next tiles, board tiles per number (from _lowest up), and
    // the dump kept up to date one character per cell.
    struct Board {
        Mask occupied = 0;
        Mask next = 0;
        int top = 0;               // highest index of `byNumber` that may be non-empty
        std::vector<int> numbers;  // per cell bit
        std::vector<Mask> byNumber;
        std::array<char, TEXT_ROOM> text{};
    };

    // The first group of the search, as the plain match finder orders them.
    struct Group {
        Mask cells = 0;
        int start = 0;  // the cell it was found at
        bool crossing = false;
        int number = 0;
    };

    int Bit(int x, int y) const { return x * _rows + y; }
    static Mask One(int bit) { return Mask{1} << bit; }

    void Merge(SwapResult& result);
    void Record(SwapResult& result) const;
    void MergeAndDrop();
    bool MergeAllGroups();
    bool FindFirstGroup(Group& group);
    void GroupLines(Mask rowLines, Mask columnLines, Group& group);
    Mask RowRun(Mask rowLines, int bit) const;
    Mask ColumnRun(Mask columnLines, int bit) const;
    void MergeGroup(const Group& group);
    int GetRaisedCell(const Group& group);
    void RemoveNumber(int number);
    void DropTiles(bool nextTiles);
    void DropColumn(int x, Mask movers, bool nextTiles);
    void SetNumber(int bit, int number);
    void Clear(Mask cells);
    void Dump(std::string& text);

    core::RaisedTileDesignator& _raisedTileDesignator;
    TurnState _state;
    int _columns = 0;
    int _rows = 0;                      // board rows plus next-tile rows
    int _lowest = 0;                    // the number of byNumber[0]
    Mask _rowZero = 0;                  // the cells of row 0
    Mask _columnStarts = 0;             // cells with two more rows above them in their column
    Mask _column = 0;                   // the cells of column 0
    std::array<uint8_t, 64> _rowOf{};   // per cell bit, its row
    std::array<uint8_t, 64> _textAt{};  // per cell bit, its character in the dump's text
    size_t _textLength = 0;
    std::vector<int> _tileAt;  // per cell bit, the board tile's index, or -1
    Board _built;
    Board _board;

    // The candidate's turn, as the plain simulation keeps it (cells as bits, -1 for none).
    int _swapped1 = -1;  // where the first tile of the swap now stands
    int _swapped2 = -1;
    int _lastRaised = -1;
    Mask _dropped = 0;  // cells of the tiles that fell in the latest drop
    bool _preferSwappedTilesInRaising = false;
    int _multiplier = 0;
    int _score = 0;

    // Working lists of the group search, kept so that searching does not allocate.
    std::vector<Group> _groups;
    std::string _wideDump;  // room for a dump with numbers of several digits
};

}  // namespace kolbrisk::solver
