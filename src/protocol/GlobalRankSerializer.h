// Reads the score service's JSON answer into a GlobalRank. Values are copied as they are; absent
// or unreadable values take their defaults; a body that is not a JSON object is "not a global
// rank", never a crash.
#pragma once

#include <optional>
#include <string_view>

#include "protocol/GlobalRank.h"

namespace kolbrisk::protocol {

class GlobalRankSerializer {
public:
    // None only when the text is not a JSON object or nests too deeply. A number is read in any
    // JSON form (12.0 as a count, 87 as a percent text, a numeric share id); a value that still
    // cannot be read takes its default. Keys not listed are ignored.
    static std::optional<GlobalRank> Deserialize(std::string_view text);
};

}  // namespace kolbrisk::protocol
