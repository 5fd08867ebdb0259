// The usage statistics as a listener of the game: a restored game and a finished one, with its
// score, highest number and play time, are reported. The game itself knows only the listener
// interface.
#pragma once

#include "engine/Component.h"
#include "engine/Node.h"
#include "game/TurnListener.h"

namespace kolbrisk::game {
class GameController;
}

namespace kolbrisk::stats {
class StatsSender;
}

namespace kolbrisk::scenes {

class StatisticsListener : public engine::Component, public game::TurnListener {
public:
    // The app-wide sender, which may go before the scene does.
    engine::Ref<stats::StatsSender> statsSender;
    // For the play time of a finished game.
    const game::GameController* gameController = nullptr;

    void GameLoaded(const core::GameCore& game) override;
    void GameOver(const core::GameCore& game) override;
};

}  // namespace kolbrisk::scenes
