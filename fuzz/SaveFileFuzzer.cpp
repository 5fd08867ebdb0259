// The save file as a damaged disk or a curious player may leave it: whatever the text, reading
// it never crashes, a game the check lets through writes back to the same game, and the game
// screen restores it and plays on from it.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string_view>
#include <system_error>

#include <unistd.h>

#include "engine/Storage.h"
#include "game/GameSaveFileManager.h"
#include "game/GameSaveFileSerializer.h"
#include "scenes/GameSettings.h"
#include "scenes/HeadlessGame.h"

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

    std::optional<game::GameSave> save = game::GameSaveFileSerializer::Deserialize(text);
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
    // The file as the game screen finds it when it opens.
    storage.Write(game::GameSaveFileManager::FILE_NAME, text);
    scenes::HeadlessGame game(settings, DataFolder(), true);
    game.StartGame();
    // One move of every kind the board offers from its first row, to run a turn on the board.
    for (int target = 1; target < settings.width && game.WaitingForMove(); ++target) {
        if (!game.Play(0, target)) {
            break;
        }
    }
    storage.Delete(game::GameSaveFileManager::FILE_NAME);
    return 0;
}
