// Runs the rules of one move after a swap: merges the groups one at a time into the next
// number, lets the board settle, repeats until nothing merges, has the score applied, drops the
// next tiles, settles again, and hands the turn back with or without game over.
#pragma once

#include "rules/RaisedTileDesignator.h"

#include <functional>
#include <utility>
#include <vector>

#include "engine/Component.h"
#include "engine/Node.h"
#include "engine/Routine.h"
#include "rules/Cell.h"
#include "rules/MatchFinder.h"

namespace kolbrisk::game {
class AdvanceController;
class GameController;
class ScoreController;
}  // namespace kolbrisk::game

namespace kolbrisk::rules {

class DropController;
class Grid;
class Tile;

class MergeController : public engine::Component {
public:
    DropController* dropController = nullptr;
    game::GameController* gameController = nullptr;
    Grid* grid = nullptr;
    MatchFinder* matchFinder = nullptr;
    RaisedTileDesignator* raisedTileDesignator = nullptr;
    game::ScoreController* scoreController = nullptr;
    game::AdvanceController* advanceController = nullptr;
    // Called with the merge's order number in its settling sequence, for the merge sound.
    std::function<void(int)> playMerge;

    // (tile count, number before the merge) of each group merged in the current settling
    // sequence, in merge order.
    std::vector<std::pair<int, int>> mergedTiles;

    void MergeAfterTilesSwapped(Tile* tile1, Tile* tile2);
    // Whether a move is being played out.
    bool IsMerging() const { return _move.IsRunning(); }
    // Drops the move being played out, with its falls, and forgets its tiles: nothing of it
    // runs on into the next game.
    void CancelMove();

private:
    engine::Routine Merge();
    engine::Routine MergeAndDropPlayable();
    engine::Routine MergeAllGroups();
    engine::Routine MergeGroup(Group tiles, int order);
    Tile* GetRaisedTile(const Group& tiles);

    engine::Ref<Tile> _swappedTile1;
    engine::Ref<Tile> _swappedTile2;
    std::vector<engine::Ref<Tile>> _droppedTiles;
    engine::Ref<Tile> _lastRaisedTile;
    bool _mergedSomething = false;
    bool _preferSwappedTilesInRaising = false;
    int _counter = 0;
    engine::RoutineHandle _move;
    std::vector<Cell> _groupCells, _preferredCells, _fallenCells;
};

}  // namespace kolbrisk::rules
