// What a share id may look like on the wire, for the service that hands them out and the game
// that opens one from a link: letters and digits only, so an id can never bend a path or a query.
#pragma once

#include <string_view>

namespace kolbrisk::protocol {

// 1 to 64 ASCII letters and digits.
bool IsShareId(std::string_view text);

}  // namespace kolbrisk::protocol
