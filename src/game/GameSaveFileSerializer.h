// The save file's text: one JSON object with short keys ("se", "rs", "sc", "ba", "bp", "ts",
// "ti", "td"), written in that order without white space.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "core/GameSave.h"

namespace kolbrisk::game {

class GameSaveFileSerializer {
public:
    static std::string Serialize(const core::GameSave& gameSave);
    // The game in `text`, or none when it is not such an object: malformed or truncated JSON,
    // a value of the wrong kind, or a number outside its field's range. Keys are matched by
    // name, unknown keys are ignored and a missing number reads as 0.
    static std::optional<core::GameSave> Deserialize(std::string_view text);
};

}  // namespace kolbrisk::game
