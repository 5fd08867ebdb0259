// Checks a submitted game the way only a replay can: the body's length and checksum, then the
// seed and every move played again through the game's own components, headless. A game counts
// only when every move is legal, every turn's score, the final score and the highest number
// agree, and the integrity tag is one the combo-point row could have built.
#pragma once

#include <cstdint>
#include <mutex>
#include <span>
#include <string>

#include "scores/ScoreSubmission.h"

namespace kolbrisk::services {

struct Verdict {
    bool accepted = false;
    std::string reason;  // why the game was refused; empty when accepted
    scores::ScoreSubmission submission;
    int32_t maxNumber = 0;  // the replay's highest number, when the body could be read
    // The combo-point row's check values at game over, when the replay got there.
    int32_t checkScore = 0;
    int32_t checkMaxNumber = 0;
};

class SubmissionVerifier {
public:
    // Longer games than any real one are refused before anything is replayed.
    static constexpr size_t MAX_MOVES = 10000;
    static constexpr size_t MaxBodySize() {
        return scores::ScoreSubmission::HEADER_SIZE +
               scores::ScoreSubmission::TURN_SIZE * MAX_MOVES +
               scores::ScoreSubmission::CHECKSUM_SIZE;
    }

    // What can be told without a replay: length, checksum, moves present, game number and seed.
    // Accepted here means only "worth replaying".
    static Verdict Read(std::span<const uint8_t> body);

    // Read, then the replay. Safe from any thread: the rules draw from one process-wide random source, so replays take
    // turns.
    static Verdict Verify(std::span<const uint8_t> body);

    // Held by anything else in the process that plays through the rules while the service runs.
    static std::mutex& ReplayMutex();
};

}  // namespace kolbrisk::services
