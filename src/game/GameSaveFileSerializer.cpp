// The short-key records of the save file and their mapping to JSON. Reading checks every number
// against the range of the field it fills, so a damaged file is refused rather than wrapped.
#include "game/GameSaveFileSerializer.h"

#include <cstdint>
#include <limits>

#include <nlohmann/json.hpp>

namespace kolbrisk::game {

namespace {

// Keeps the keys in the order they are written.
using Json = nlohmann::ordered_json;

// This record and the two below are filled by position with braces, so their field order matters:
// swapping x and y here would transpose a board on both saving and loading.
struct JsonTileSave {
    int x = 0;
    int y = 0;
    int n = 0;
};

struct JsonTurnData {
    int i1 = 0;
    int i2 = 0;
    int s = 0;
};

struct JsonGameSave {
    int se = 0;
    int64_t rs = 0;
    int sc = 0;
    int ba = 0;
    int bp = 0;
    int ts = 0;
    std::vector<JsonTileSave> ti;
    std::vector<JsonTurnData> td;
};

// The JSON library finds these overloads by argument type, so they stay in the namespace of the
// records. The overload for the whole save relies on the other two to convert the elements of its
// two lists.
void to_json(Json& json, const JsonTileSave& tile) {
    json = Json{{"x", tile.x}, {"y", tile.y}, {"n", tile.n}};
}

void to_json(Json& json, const JsonTurnData& turn) {
    json = Json{{"i1", turn.i1}, {"i2", turn.i2}, {"s", turn.s}};
}

void to_json(Json& json, const JsonGameSave& save) {
    json = Json{{"se", save.se}, {"rs", save.rs}, {"sc", save.sc}, {"ba", save.ba},
                {"bp", save.bp}, {"ts", save.ts}, {"ti", save.ti}, {"td", save.td}};
}

// Thrown while reading, and caught before Deserialize returns.
struct Malformed {};

// The integer under `key` of `object`, 0 when the key is missing or null.
template <typename T>
T Number(const Json& object, const char* key, int64_t min = std::numeric_limits<T>::min(),
         int64_t max = std::numeric_limits<T>::max()) {
    auto found = object.find(key);
    // The 0 skips the range check below, so a range passed in has to contain 0.
    if (found == object.end() || found->is_null()) {
        return 0;
    }
    // Fractions, strings and booleans stop here. So does 5.0, which the parser stores as floating
    // point, and an integer too large for 64 bits.
    if (!found->is_number_integer()) {
        throw Malformed{};
    }
    // The parser stores integers without a minus sign as unsigned. They are compared unsigned
    // because 9223372036854775808 read as int64_t would turn negative. Only max is tested, which
    // is enough while min is not above 0.
    if (found->is_number_unsigned()) {
        if (found->get<uint64_t>() > static_cast<uint64_t>(max)) {
            throw Malformed{};
        }
        return static_cast<T>(found->get<uint64_t>());
    }
    int64_t value = found->get<int64_t>();
    // Parsed negative numbers arrive here: -1 under "i1", whose min is 0, is refused.
    if (value < min || value > max) {
        throw Malformed{};
    }
    return static_cast<T>(value);
}

// The objects of the array under `key`, none when the key is missing or null.
template <typename Record, typename Read>
std::vector<Record> List(const Json& object, const char* key, Read read) {
    std::vector<Record> records;
    auto found = object.find(key);
    if (found == object.end() || found->is_null()) {
        return records;
    }
    if (!found->is_array()) {
        throw Malformed{};
    }
    records.reserve(found->size());
    for (const Json& element : *found) {
        // Key lookup on a non-object finds nothing, so without this test an element such as 7
        // would become a record of zeros.
        if (!element.is_object()) {
            throw Malformed{};
        }
        records.push_back(read(element));
    }
    return records;
}

JsonGameSave ReadJsonGameSave(const Json& json) {
    if (!json.is_object()) {
        throw Malformed{};
    }
    JsonGameSave save;
    // These reads refuse only what the type cannot hold. Whether the values make a plausible game
    // is decided by GameSaveFileManager::IsValid.
    save.se = Number<int>(json, "se");
    save.rs = Number<int64_t>(json, "rs");
    save.sc = Number<int>(json, "sc");
    save.ba = Number<int>(json, "ba");
    save.bp = Number<int>(json, "bp");
    save.ts = Number<int>(json, "ts");
    save.ti = List<JsonTileSave>(json, "ti", [](const Json& tile) {
        return JsonTileSave{Number<int>(tile, "x"), Number<int>(tile, "y"), Number<int>(tile, "n")};
    });
    save.td = List<JsonTurnData>(json, "td", [](const Json& turn) {
        // The bounds are those of the narrow types Deserialize casts to. Without them an index of
        // 256 would become 0 and a score of -40000 would become 25536.
        return JsonTurnData{Number<int>(turn, "i1", 0, UINT8_MAX),
                            Number<int>(turn, "i2", 0, UINT8_MAX),
                            Number<int>(turn, "s", INT16_MIN, INT16_MAX)};
    });
    return save;
}

}  // namespace

std::string GameSaveFileSerializer::Serialize(const core::GameSave& gameSave) {
    JsonGameSave save{gameSave.Seed,
                      gameSave.RandomState,
                      gameSave.Score,
                      gameSave.Barriers,
                      gameSave.BarrierPoints,
                      gameSave.TimeSeconds,
                      {},
                      {}};
    save.ti.reserve(gameSave.Tiles.size());
    for (const core::TileSave& tile : gameSave.Tiles) {
        save.ti.push_back({tile.X, tile.Y, tile.Number});
    }
    save.td.reserve(gameSave.TurnsData.size());
    for (const core::TurnData& turn : gameSave.TurnsData) {
        save.td.push_back({turn.Tile1Idx, turn.Tile2Idx, turn.Score});
    }
    return Json(save).dump();
}

std::optional<core::GameSave> GameSaveFileSerializer::Deserialize(std::string_view text) {
    Json json = Json::parse(text, nullptr, /*allow_exceptions=*/false);
    if (json.is_discarded()) {
        return std::nullopt;
    }
    JsonGameSave save;
    try {
        save = ReadJsonGameSave(json);
    } catch (const Malformed&) {
        return std::nullopt;
    }
    core::GameSave gameSave{save.se, save.rs, save.sc, save.ba, save.bp, save.ts, {}, {}};
    gameSave.Tiles.reserve(save.ti.size());
    for (const JsonTileSave& tile : save.ti) {
        gameSave.Tiles.push_back({tile.x, tile.y, tile.n});
    }
    gameSave.TurnsData.reserve(save.td.size());
    for (const JsonTurnData& turn : save.td) {
        gameSave.TurnsData.push_back({static_cast<uint8_t>(turn.i1), static_cast<uint8_t>(turn.i2),
                                      static_cast<int16_t>(turn.s)});
    }
    return gameSave;
}

}  // namespace kolbrisk::game
