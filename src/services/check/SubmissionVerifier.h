// Checks a submitted game the way only a replay can: the body's length and checksum, then the
// seed and every move played again through the game core. A game counts
// only when every move is legal, every turn's score, the final score and the highest number
// agree, and the integrity tag is one the combo-point row could have built.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "protocol/ScoreSubmission.h"

namespace kolbrisk::services {

struct Verdict {
    bool accepted = false;
    std::string reason;  // why the game was refused; empty when accepted
    protocol::ScoreSubmission submission;
    int32_t maxNumber = 0;  // the replay's highest number, when the body could be read
    // The combo-point row's check values at game over, when the replay got there.
    int32_t checkScore = 0;
    int32_t checkMaxNumber = 0;
    // The check itself failed (a fault of the game's own rules, never of the client), with
    // its message: no verdict on the game.
    std::optional<std::string> fault;
};

class SubmissionVerifier {
public:
    // Longer games than any real one are refused before anything is replayed.
    static constexpr size_t MAX_MOVES = 10000;
    static constexpr size_t MaxBodySize() {
        return protocol::ScoreSubmission::HEADER_SIZE +
               protocol::ScoreSubmission::TURN_SIZE * MAX_MOVES +
               protocol::ScoreSubmission::CHECKSUM_SIZE;
    }

    // What can be told without a replay: length, checksum, moves present, game number and seed.
    // Accepted here means only "worth replaying".
    static Verdict Read(std::span<const uint8_t> body);

    // Read, then the replay. Safe to call from any number of threads at once: every check plays
    // its own game. A fault of the rules themselves (a broken invariant, never a bad submission)
    // throws std::logic_error with its message, for the service to answer 500 and log.
    static Verdict Verify(std::span<const uint8_t> body);
};

}  // namespace kolbrisk::services
