#include "support/PlayedSubmission.h"

#include "core/GameCore.h"

namespace kolbrisk::services {

std::optional<protocol::ScoreSubmission> PlayedSubmission(int32_t seed,
                                                          const std::vector<core::TurnData>& moves,
                                                          const protocol::MaskingKey& key,
                                                          int32_t gameNumber, CheckValues* checks) {
    if (core::Random::IsDeadSeed(seed)) {
        return std::nullopt;
    }
    core::GameCore game;
    game.NewGame(seed);
    for (const core::TurnData& move : moves) {
        if (game.WhyIllegal(move.Tile1Idx, move.Tile2Idx)) {
            return std::nullopt;
        }
        game.Play(move.Tile1Idx, move.Tile2Idx);
    }
    if (!game.IsGameOver()) {
        return std::nullopt;
    }
    protocol::ScoreSubmission s;
    s.random1 = key;
    s.random2 = protocol::ComputeIntegrityTag(key, game.CheckScore(), game.CheckMax());
    if (checks) {
        *checks = {game.CheckScore(), game.CheckMax()};
    }
    s.gameNumber = gameNumber;
    s.score = game.Score();
    s.maxNumber = game.MaxNumber();
    s.seed = seed;
    s.turns = game.Turns();
    return s;
}

}  // namespace kolbrisk::services
