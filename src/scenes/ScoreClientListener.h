// The score client as a listener of the game's turns: each game and turn opens its submission's
// tag, and a finished game is queued and sent the moment its last move is played. The game itself
// knows only the listener interface.
#pragma once

#include "engine/Component.h"
#include "game/TurnListener.h"

namespace kolbrisk::scores {
class ScoreSender;
}

namespace kolbrisk::scenes {

class ScoreClientListener : public engine::Component, public game::TurnListener {
public:
    scores::ScoreSender* scoreSender = nullptr;

    void GameStarted(const core::GameCore& game) override;
    void GameLoaded(const core::GameCore& game) override;
    void TurnStarted(const core::GameCore& game) override;
    void GameEnded(const core::GameCore& game) override;
};

}  // namespace kolbrisk::scenes
