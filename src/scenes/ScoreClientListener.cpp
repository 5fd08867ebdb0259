#include "scenes/ScoreClientListener.h"

#include "scores/ScoreSender.h"

namespace kolbrisk::scenes {

void ScoreClientListener::GameStarted(const core::GameCore&) {
    scoreSender->StartGame();
}

void ScoreClientListener::GameLoaded(const core::GameCore&) {
    scoreSender->StartGame();
}

void ScoreClientListener::TurnStarted(const core::GameCore&) {
    scoreSender->StartNewTurn();
}

void ScoreClientListener::GameEnded(const core::GameCore& game) {
    scoreSender->SendGame(game);
}

}  // namespace kolbrisk::scenes
