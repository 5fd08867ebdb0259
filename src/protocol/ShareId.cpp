// The share id's alphabet, checked character by character.
#include "protocol/ShareId.h"

namespace kolbrisk::protocol {

bool IsShareId(std::string_view text) {
    if (text.empty() || text.size() > 64) {
        return false;
    }
    for (const char c : text) {
        const bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
        if (!ok) {
            return false;
        }
    }
    return true;
}

}  // namespace kolbrisk::protocol
