// The rules test harness: at the first turn of a game it lays out a board given as text, plays
// one scripted swap after half a second as the solver plays its swaps, and at the start of the
// next turn compares the board's bottom rows with the expected text. A mismatch is logged, a
// match starts the next game. Nothing in the turn cycle calls it; it is wired in for development.
#pragma once

#include <string>
#include <vector>

#include "core/Cell.h"
#include "engine/Component.h"
#include "engine/Routine.h"

namespace kolbrisk::rules {
class AnimationSpeed;
class Grid;
class MoveController;
}  // namespace kolbrisk::rules

namespace kolbrisk::game {
class GameController;
}

namespace kolbrisk::solver {

class Tester : public engine::Component {
public:
    // Rows are top first, one character per cell: "." for empty, a digit for a number.
    struct Case {
        std::vector<std::string> initialRows;
        core::Cell tile1;  // the dragged tile's cell
        core::Cell tile2;
        std::vector<std::string> expectedRows;
    };

    // The cases on a board 6 columns wide: one row, two rows and three rows.
    static const std::vector<Case>& Cases();
    // The case run in a game (counted from 1), or null: the three-row case runs in the first
    // game, the two-row case in the second, the one-row case in none.
    static const Case* CaseForGame(int game);

    bool testerEnabled = false;

    // Scene links.
    rules::Grid* grid = nullptr;
    const rules::AnimationSpeed* animationSpeed = nullptr;
    rules::MoveController* moveController = nullptr;
    game::GameController* gameController = nullptr;

    // Hooks at the turn cycle's points of the same name.
    void GameStarted();
    void OnNewTurnBefore();
    void OnNewTurnStarted();

    int Game() const { return _game; }

private:
    void Lay(const std::vector<std::string>& rows);
    std::string BottomRows(size_t count) const;
    engine::Routine PlaySwap(core::Cell tile1, core::Cell tile2);
    engine::Routine StartNextGame();

    int _game = 0;
    const Case* _played = nullptr;  // the case whose swap this game played
};

}  // namespace kolbrisk::solver
