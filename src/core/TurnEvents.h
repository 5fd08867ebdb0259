// What one turn did, in the order it happened: everything the game screen shows of a turn, and
// nothing it must work out for itself. The lists are kept between turns so that a warm game
// records a turn without allocating.
#pragma once

#include <cstdint>
#include <vector>

namespace kolbrisk::core {

enum class TurnEventType : uint8_t {
    Swap,            // `tile` went from `from` to `to`, `other` the other way
    Merge,           // a group of `number`s merged: tiles [first, first + count), the raised
                     // `tile` first, which now holds `value` at `to`
    Advance,         // the raised `tile` reached `number`: the game moves one number up, and
                     // the next advance needs `value`
    AdvanceRemoved,  // every tile of `number` left the board: tiles [first, first + count)
    Fall,            // board tile `tile` fell from `from` to `to`
    NextTileFall,    // waiting tile `tile` dropped from `from` to `to`
    Lost,            // dropped `tile` found no room at `to`
    Blocked,         // a barrier kept the next tiles waiting; `value` barriers stand now
    ScoreGain,       // a settled sequence paid `value` for `number` groups; the score is `other`
    ComboPoints,     // `number` combo points filled; `value` of the row are filled now
    BarrierRaised,   // the full row raised a barrier; `value` stand now and the row is empty
    ChecksUpdated,   // the check score is `value`, the check maximum `number`
    NextTiles,       // new waiting tiles: [first, first + count)
    GameOver,        // `value` 1 when no swap was left, 0 when a tile was lost
    ScoreRising,     // a round of the settling sequence has settled: its rounds so far earn
                     // `value` for `number` groups, the score with them `other`; the sequence's
                     // ScoreGain still decides (a later round raises the multiplier)
};

struct TurnEvent {
    TurnEventType type = TurnEventType::Swap;
    int32_t tile = 0;
    int32_t other = 0;
    int16_t from = -1;
    int16_t to = -1;
    int32_t number = 0;
    int32_t value = 0;
    uint16_t first = 0;
    uint16_t count = 0;
};

// A tile named by an event: its id, its cell and its number at that moment.
struct EventTile {
    int32_t id = 0;
    int16_t cell = -1;
    int32_t number = 0;
};

// A settled sequence that merged this many groups or more is a combo: it fills combo points, and
// the screen shows its banner.
constexpr int COMBO_GROUPS = 2;

// Whether `gain`, a ScoreGain event, was a combo.
constexpr bool IsCombo(const TurnEvent& gain) {
    return gain.type == TurnEventType::ScoreGain && gain.number >= COMBO_GROUPS;
}

struct TurnEvents {
    std::vector<TurnEvent> events;
    std::vector<EventTile> tiles;

    void Clear() {
        events.clear();
        tiles.clear();
    }
};

}  // namespace kolbrisk::core
