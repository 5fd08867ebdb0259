// The owner of the turn as the board's input sees it: it takes the moves, hears that the player
// is playing, and skips the rest of a turn being shown. The game's turn owner implements it, so
// the board's input needs nothing from the layers above.
#pragma once

namespace kolbrisk::rules {

class TurnOwner {
public:
    virtual ~TurnOwner() = default;
    // The swap of the tiles at two cell indices, shown over `swapSeconds`.
    virtual void PlayMove(int index1, int index2, double swapSeconds) = 0;
    // The index of the cell at column `x`, row `y`, as the game numbers its cells.
    virtual int CellIndex(int x, int y) const = 0;
    // The player touched the board.
    virtual void Playing() = 0;
    // A tap on the board while a turn is shown.
    virtual void SkipPlayback() = 0;
};

}  // namespace kolbrisk::rules
