/*
 * Accepts a text as a share id only when it is 1 to 64 ASCII letters or digits, whatever the
 * locale.
 */
#include "scores/ShareId.h"

namespace kolbrisk::scores {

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

}  // namespace kolbrisk::scores
