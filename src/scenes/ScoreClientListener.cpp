#include "scenes/ScoreClientListener.h"

#include "protocol/IntegrityTag.h"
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

// The screen has not yet shown the last turn's combo points, so the tag is the one they will
// leave, worked out from the core's check values.
void ScoreClientListener::GameEnded(const core::GameCore& game) {
    scoreSender->random2 =
        protocol::ComputeIntegrityTag(scoreSender->random1, game.CheckScore(), game.CheckMax());
    scoreSender->SendScore(game.Seed(), game.Score(), game.MaxNumber(), game.Turns());
}

}  // namespace kolbrisk::scenes
