// The save file as a damaged disk or a curious player may leave it: whatever the text, reading
// it never crashes, a game the check lets through writes back to the same game, and the game
// core restores it, saves it back unchanged and plays on from it.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string_view>
#include <system_error>

#include <unistd.h>

#include "core/GameCore.h"
#include "engine/Storage.h"
#include "game/GameSaveFileManager.h"
#include "game/GameSaveFileSerializer.h"
#include "scenes/GameSettings.h"
#include "scenes/Replay.h"

using namespace kolbrisk;

namespace {

// The game's data folder for the whole run, removed when the fuzzer exits.
struct FuzzFolder {
    std::filesystem::path path =
        std::filesystem::temp_directory_path() / ("kolbrisk-fuzz-save-" + std::to_string(getpid()));
    FuzzFolder() { std::filesystem::create_directories(path); }
    ~FuzzFolder() {
        std::error_code error;
        std::filesystem::remove_all(path, error);
    }
};

const std::filesystem::path& DataFolder() {
    static const FuzzFolder folder;
    return folder.path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const scenes::GameSettings settings;
    engine::Storage storage(DataFolder());
    game::GameSaveFileManager manager(
        storage, {settings.width, settings.height, settings.nextTilesHeight, settings.points});

    std::optional<core::GameSave> save = game::GameSaveFileSerializer::Deserialize(text);
    if (!save) {
        return 0;
    }
    const std::string again = game::GameSaveFileSerializer::Serialize(*save);
    if (game::GameSaveFileSerializer::Deserialize(again) != save) {
        std::abort();  // a save that does not read back as itself
    }
    if (!manager.IsValid(*save)) {
        return 0;
    }
    core::GameCore game(scenes::CoreRulesOf(settings));
    try {
        game.Restore(*save);
    } catch (const std::invalid_argument&) {
        return 0;  // the dead random state, which no game can hold
    }
    core::GameSave back = game.Save();
    back.TimeSeconds = save->TimeSeconds;
    if (back != *save) {
        std::abort();  // a restored game that does not save as the file it came from
    }
    // One move of every kind the board offers from its first row, to run a turn on the board.
    for (int target = 1; target < settings.width; ++target) {
        if (!game.WhyIllegal(0, target)) {
            game.Play(0, target);
            break;
        }
    }
    return 0;
}
