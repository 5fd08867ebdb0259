// The record of many games' turn fingerprints, kept in the repository so that any rework of the
// rules can prove it plays every recorded game exactly as the code it was recorded from did.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kolbrisk::verify {

struct RecordedGame {
    uint8_t player = 0;  // 0 the greedy player, 1 to 7 the solver's strategy
    int32_t seed = 0;
    std::vector<std::pair<uint8_t, uint8_t>> moves;
    // After the start and after every move: moves.size() + 1 fingerprints.
    std::vector<uint32_t> unbroken;
    // Per move: the game saved at the start of that turn, restored, and the move played on the
    // restored game (the restored start's fingerprint mixed with the one after the move); 0 where
    // the turn would not have been saved.
    std::vector<uint32_t> restored;

    friend bool operator==(const RecordedGame&, const RecordedGame&) = default;
};

// The whole record as bytes: "KSR1", the game count, then each game as its player, seed, move
// count, moves and fingerprints, little-endian.
std::string WriteTurnRecord(const std::vector<RecordedGame>& games);
// None when the bytes are not a whole record.
std::optional<std::vector<RecordedGame>> ReadTurnRecord(std::string_view bytes);

// The first turn where `got` differs from `want`, described for a failure message; none when
// they agree.
std::optional<std::string> FirstDifference(const RecordedGame& want, const RecordedGame& got);

// Mixes the restored start's fingerprint with the one after its move.
inline uint32_t MixRestored(uint32_t atStart, uint32_t afterMove) {
    const uint32_t mixed = atStart * 2654435761u ^ afterMove;
    return mixed == 0 ? 1 : mixed;  // 0 means "not saved"
}

}  // namespace kolbrisk::verify
