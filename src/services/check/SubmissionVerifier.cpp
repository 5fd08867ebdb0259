#include "services/check/SubmissionVerifier.h"

#include <optional>

#include "core/GameCore.h"
#include "protocol/IntegrityTag.h"

namespace kolbrisk::services {

using protocol::ScoreSubmission;

namespace {

Verdict Refuse(Verdict verdict, std::string reason) {
    verdict.accepted = false;
    verdict.reason = std::move(reason);
    return verdict;
}

}  // namespace

Verdict SubmissionVerifier::Read(std::span<const uint8_t> body) {
    Verdict verdict;
    const size_t fixed = ScoreSubmission::HEADER_SIZE + ScoreSubmission::CHECKSUM_SIZE;
    if (body.size() < fixed || (body.size() - fixed) % ScoreSubmission::TURN_SIZE != 0) {
        return Refuse(std::move(verdict), "bad length");
    }
    if (body.size() > MaxBodySize()) {
        return Refuse(std::move(verdict), "too many moves");
    }
    std::optional<ScoreSubmission> read = ScoreSubmission::ReadBody(body);
    if (!read) {
        return Refuse(std::move(verdict), "bad checksum");
    }
    verdict.submission = std::move(*read);
    const ScoreSubmission& s = verdict.submission;
    if (s.turns.empty()) {
        return Refuse(std::move(verdict), "no moves");
    }
    // It counts finished games, from 1.
    if (s.gameNumber < 0) {
        return Refuse(std::move(verdict), "negative game number");
    }
    if (core::Random::IsDeadSeed(s.seed)) {
        return Refuse(std::move(verdict), "seed cannot start a game");
    }
    verdict.accepted = true;
    return verdict;
}

Verdict SubmissionVerifier::Verify(std::span<const uint8_t> body) {
    Verdict verdict = Read(body);
    if (!verdict.accepted) {
        return verdict;
    }
    verdict.accepted = false;
    const ScoreSubmission& s = verdict.submission;

    // Each check plays a game of its own: nothing is shared, so checks run on every thread.
    core::GameCore game;
    game.NewGame(s.seed);
    for (size_t k = 0; k < s.turns.size(); ++k) {
        const core::TurnData& turn = s.turns[k];
        if (std::optional<const char*> illegal = game.WhyIllegal(turn.Tile1Idx, turn.Tile2Idx)) {
            return Refuse(std::move(verdict), "move " + std::to_string(k) + ": " + *illegal);
        }
        game.Play(turn.Tile1Idx, turn.Tile2Idx);
        if (game.Turns().back().Score != turn.Score) {
            return Refuse(std::move(verdict), "move " + std::to_string(k) + ": wrong score");
        }
    }
    if (!game.IsGameOver()) {
        return Refuse(std::move(verdict), "game not over");
    }
    verdict.maxNumber = game.MaxNumber();
    if (game.Score() != s.score) {
        return Refuse(std::move(verdict), "wrong final score");
    }
    if ((verdict.maxNumber & 0xFF) != s.maxNumber) {
        return Refuse(std::move(verdict), "wrong highest number");
    }
    // A game played without a break ends with the tag of the replay's own check values; a game
    // resumed from its save restarted them from the saved score and the board's highest number,
    // which at game over come to the final score and highest number.
    const protocol::Tag replayed =
        protocol::ComputeIntegrityTag(s.random1, game.CheckScore(), game.CheckMax());
    const protocol::Tag resumed =
        protocol::ComputeIntegrityTag(s.random1, game.Score(), verdict.maxNumber);
    verdict.checkScore = game.CheckScore();
    verdict.checkMaxNumber = game.CheckMax();
    if (s.random2 != replayed && s.random2 != resumed) {
        return Refuse(std::move(verdict), "bad integrity tag");
    }
    verdict.accepted = true;
    return verdict;
}

}  // namespace kolbrisk::services
