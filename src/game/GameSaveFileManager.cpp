// Saving, loading and the plausibility test of the saved game. Whatever a loaded file holds is
// checked before the board is rebuilt from it, because the board trusts its cells and numbers.
#include "game/GameSaveFileManager.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "game/GameSaveFileSerializer.h"

namespace kolbrisk::game {

namespace {

constexpr size_t MIN_TILES = 6;
constexpr int MIN_BOTTOM_ROW_TILES = 2;
// The random source multiplies its state by 16807 in 64 bits; above this the product wraps
// and the draws turn negative, which would give tiles numbers below 1.
constexpr int64_t MAX_RANDOM_STATE = std::numeric_limits<int64_t>::max() / 16807;

}  // namespace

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
    if (gameSave.Score < 1 || gameSave.Score > MAX_SCORE || gameSave.Tiles.size() < MIN_TILES) {
        return false;
    }
    auto bottomRow = std::count_if(gameSave.Tiles.begin(), gameSave.Tiles.end(),
                                   [](const core::TileSave& tile) { return tile.Y == 0; });
    if (bottomRow < MIN_BOTTOM_ROW_TILES) {
        return false;
    }
    const int rows = _board.height + _board.nextTilesHeight;
    std::vector<bool> occupied(static_cast<size_t>(std::max(0, _board.width * rows)), false);
    for (const core::TileSave& tile : gameSave.Tiles) {
        if (tile.X < 0 || tile.X >= _board.width || tile.Y < 0 || tile.Y >= rows ||
            tile.Number < 1 || tile.Number > MAX_NUMBER) {
            return false;
        }
        auto cell = static_cast<size_t>(tile.X + tile.Y * _board.width);
        if (occupied[cell]) {
            return false;
        }
        occupied[cell] = true;
    }
    return gameSave.RandomState >= 0 && gameSave.RandomState <= MAX_RANDOM_STATE &&
           gameSave.Barriers >= 0 && gameSave.BarrierPoints >= 0 && gameSave.TimeSeconds >= 0 &&
           gameSave.TimeSeconds <= MAX_TIME_SECONDS && gameSave.BarrierPoints <= _board.points;
}

bool GameSaveFileManager::Delete() {
    return _storage.Delete(_fileName);
}

}  // namespace kolbrisk::game
