// Reads the score service's JSON answer into a GlobalRank. Values are copied as they are; absent
// keys take their defaults; anything malformed is "not a global rank", never a crash.
#pragma once

#include <optional>
#include <string_view>

#include "scores/GlobalRank.h"

namespace kolbrisk::scores {

class GlobalRankSerializer {
public:
    // None when the text is not a JSON object, nests too deeply, or holds a listed key with a
    // value of the wrong type or a number out of range. Keys not listed are ignored.
    static std::optional<GlobalRank> Deserialize(std::string_view text);
};

}  // namespace kolbrisk::scores
