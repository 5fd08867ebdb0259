// What a guided first game (the tutorial) may say about the player's swaps: which tile may be
// dragged, onto which tile, and the progress of each drag. Without a guide every swap is allowed.
#pragma once

namespace kolbrisk::rules {

class Tile;

class SwapGuide {
public:
    virtual ~SwapGuide() = default;
    virtual bool CanDragTile(const Tile& tile) const = 0;
    virtual bool CanSwapWith(const Tile& tile) const = 0;
    virtual void DraggingTile() = 0;
    virtual void ReturnedTile() = 0;
    virtual void SwappedTile() = 0;
};

}  // namespace kolbrisk::rules
