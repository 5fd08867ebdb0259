// Saving, loading and the plausibility test of the saved game. Whatever a loaded file holds is
// checked before the board is rebuilt from it, because the board trusts its cells and numbers;
// the check is the core's, which is the one that has to take the game back.
#include "game/GameSaveFileManager.h"

#include <string>

#include "core/GameCore.h"
#include "game/GameSaveFileSerializer.h"

namespace kolbrisk::game {

GameSaveFileManager::GameSaveFileManager(engine::Storage& storage, BoardSettings board,
                                         std::string_view fileName)
    : _storage(storage), _board(board), _fileName(fileName) {}

bool GameSaveFileManager::Save(const core::GameSave& gameSave) {
    return _storage.Write(_fileName, GameSaveFileSerializer::Serialize(gameSave));
}

std::optional<core::GameSave> GameSaveFileManager::Load() {
    if (!_storage.Exists(_fileName)) {
        return std::nullopt;
    }
    std::optional<std::string> text = _storage.Read(_fileName, MAX_FILE_BYTES);
    if (text && text->empty()) {
        // The next save overwrites it.
        return std::nullopt;
    }
    std::optional<core::GameSave> gameSave;
    if (text) {
        gameSave = GameSaveFileSerializer::Deserialize(*text);
    }
    if (!gameSave || !IsValid(*gameSave)) {
        Delete();
        return std::nullopt;
    }
    return gameSave;
}

bool GameSaveFileManager::IsValid(const core::GameSave& gameSave) const {
    core::CoreRules rules;
    rules.width = _board.width;
    rules.height = _board.height;
    rules.nextTilesHeight = _board.nextTilesHeight;
    rules.points = _board.points;
    return !core::GameCore::WhyUnplayable(gameSave, rules);
}

bool GameSaveFileManager::Delete() {
    return _storage.Delete(_fileName);
}

}  // namespace kolbrisk::game
