// What the owner of the turn tells those who follow the game without being part of the screen
// (the solver, the statistics, the score client): the game turned round as the rules layer's
// SwapGuide is, so that the game includes none of them. Every call has a default that ignores it.
#pragma once

#include <cstdint>
#include <optional>

#include "core/GameCore.h"

namespace kolbrisk::game {

class TurnListener {
public:
    virtual ~TurnListener() = default;
    // A new game stands on the board, before its first turn opens.
    virtual void GameStarted(const core::GameCore&) {}
    // A saved game has been restored.
    virtual void GameLoaded(const core::GameCore&) {}
    // A turn is about to open: its next tiles are not shown yet.
    virtual void TurnStarting(const core::GameCore&) {}
    // The turn is open: saved, its tiles shown, the board taking a move.
    virtual void TurnStarted(const core::GameCore&) {}
    // The screen has shown a move's turn to its end.
    virtual void TurnPlayed(const core::GameCore&) {}
    // The move just played has ended the game; the screen has yet to show it. Whatever must
    // outlive the game being closed now is kept here.
    virtual void GameEnded(const core::GameCore&) {}
    // The move in flight was dropped (a restart, leaving the screen).
    virtual void TurnCancelled() {}
    // The screen has shown the game's end; the game-over panel is about to come.
    virtual void GameOver(const core::GameCore&) {}
    // The game-over panel has been on screen a while.
    virtual void GameOverShown(const core::GameCore&) {}
};

// A player that plays the game by itself (the solver): while it plays, the tutorial stays off
// and every game without a seed of its own takes the player's.
class AutoPlayer : public TurnListener {
public:
    virtual bool Playing() const = 0;
    virtual int32_t NextSeed() = 0;
};

}  // namespace kolbrisk::game
