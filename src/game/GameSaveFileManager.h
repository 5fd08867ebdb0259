// Owns one save file, "gamesave.json", the daily game's "dailysave.json" or a challenge's
// "challengesave.json", all in one form: writes the game at the start of a turn, reads it back
// when the game scene opens, and deletes any file that cannot be a game this board could have
// played, so a damaged save starts a new game instead of breaking the board.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "core/GameSave.h"
#include "engine/Storage.h"

namespace kolbrisk::game {

class GameSaveFileManager {
public:
    static constexpr std::string_view FILE_NAME = "gamesave.json";
    // The daily game's own slot, so a daily game and a normal game can both be waiting.
    static constexpr std::string_view DAILY_FILE_NAME = "dailysave.json";
    // A challenge by link's, so that accepting one never overwrites a game waiting in the others.
    static constexpr std::string_view CHALLENGE_FILE_NAME = "challengesave.json";
    // A real save is a few hundred kilobytes at most; anything bigger is not one.
    static constexpr size_t MAX_FILE_BYTES = 4 << 20;
    // Far beyond what any game reaches (numbers in the tens, scores in the millions), and low
    // enough that the board's score and number arithmetic cannot overflow from there.
    static constexpr int MAX_NUMBER = 10000;
    static constexpr int MAX_SCORE = 1000000000;
    // Over thirty years of play; above it the booked time no longer rounds back into an int.
    static constexpr int MAX_TIME_SECONDS = 1000000000;

    // The scene settings a saved game must fit.
    struct BoardSettings {
        int width = 0;
        int height = 0;
        int nextTilesHeight = 0;
        // Combo points in one row.
        int points = 0;
    };

    // `storage` must outlive the manager; `fileName` is the slot it owns.
    GameSaveFileManager(engine::Storage& storage, BoardSettings board,
                        std::string_view fileName = FILE_NAME);

    // Replaces the file with `gameSave`; false when it could not be written (the previous
    // save then stays as it was).
    bool Save(const core::GameSave& gameSave);
    // The saved game, or none: when there is no file, when it is empty (left in place), or
    // when it cannot be read or fails IsValid (then it is deleted).
    std::optional<core::GameSave> Load();
    // Whether `gameSave` can come from a real game on this board.
    bool IsValid(const core::GameSave& gameSave) const;
    // Removes the file; true when it is gone (also when there was none).
    bool Delete();

private:
    engine::Storage& _storage;
    BoardSettings _board;
    std::string _fileName;
};

}  // namespace kolbrisk::game
