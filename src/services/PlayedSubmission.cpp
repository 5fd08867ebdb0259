#include "services/PlayedSubmission.h"

#include "game/BarrierPoints.h"
#include "scenes/HeadlessGame.h"
#include "services/SubmissionVerifier.h"

namespace kolbrisk::services {

std::optional<scores::ScoreSubmission> PlayedSubmission(int32_t seed,
                                                        const std::vector<game::TurnData>& moves,
                                                        const scores::MaskingKey& key,
                                                        int32_t gameNumber, CheckValues* checks) {
    std::lock_guard lock(SubmissionVerifier::ReplayMutex());
    scenes::HeadlessGame game;
    game.NewGame(seed);
    for (const game::TurnData& move : moves) {
        if (game.Play(move.Tile1Idx, move.Tile2Idx)) {
            return std::nullopt;
        }
    }
    if (!game.IsGameOver()) {
        return std::nullopt;
    }
    scores::ScoreSubmission s;
    s.random1 = key;
    const game::BarrierPoints& row = *game.scene().barrierPoints;
    s.random2 = scores::ComputeIntegrityTag(key, row.score, row.maxNumber);
    if (checks) {
        *checks = {row.score, row.maxNumber};
    }
    s.gameNumber = gameNumber;
    s.score = game.Score();
    s.maxNumber = game.MaxNumber();
    s.seed = seed;
    s.turns = game.Turns();
    return s;
}

}  // namespace kolbrisk::services
