// The local list of finished games, "gamescores.txt": one line per game, oldest first, only
// ever appended to. Nothing reads it back; it is the player's own record on the device.
#pragma once

#include <string_view>

#include "engine/Storage.h"
#include "engine/UtcClock.h"
#include "shell/GameScore.h"

namespace kolbrisk::shell {

class GameScoreManager {
public:
    static constexpr std::string_view FILE_NAME = "gamescores.txt";

    // `storage` must outlive the manager; `clock` gives the time of new records.
    explicit GameScoreManager(engine::Storage& storage,
                              engine::UtcClock clock = engine::SystemUtcNow);

    // A record of a game that just ended, dated now, its percentages not yet known.
    GameScore NewGameScore(int score, int maxNumber) const;
    // Appends the game's line and a line feed, creating the file when missing. False when it
    // could not be written; the line is then dropped and the file keeps its earlier lines whole.
    bool Add(const GameScore& gameScore);

private:
    engine::Storage& _storage;
    engine::UtcClock _clock;
};

}  // namespace kolbrisk::shell
