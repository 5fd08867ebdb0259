// The submission a game client sends for a game, made by playing its moves from its seed through
// the game core, as a client would have played them: the load test, the benchmark and the
// tests submit self-played games with it.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "core/TurnData.h"
#include "protocol/IntegrityTag.h"
#include "protocol/ScoreSubmission.h"

namespace kolbrisk::services {

// The combo-point row's check values at game over, from which the tag of any key follows.
struct CheckValues {
    int32_t score = 0;
    int32_t maxNumber = 0;
};

// None when a move is illegal or the game does not end with the last move. The tag is the one the
// combo-point row leaves at game over; `checks`, when given, receives its check values.
std::optional<protocol::ScoreSubmission> PlayedSubmission(int32_t seed,
                                                          const std::vector<core::TurnData>& moves,
                                                          const protocol::MaskingKey& key,
                                                          int32_t gameNumber = 1,
                                                          CheckValues* checks = nullptr);

}  // namespace kolbrisk::services
