// Which hosts count as loopback; the parsing itself lives with each platform's transfer code.
#include "engine/Url.h"

#include <algorithm>
#include <string>

namespace kolbrisk::engine {

namespace {

// Four decimal octets, the first one 127. Anything looser is not treated as loopback.
bool IsLoopbackIpv4(std::string_view host) {
    int octets = 0;
    size_t pos = 0;
    int first = -1;
    while (pos <= host.size()) {
        size_t end = host.find('.', pos);
        if (end == std::string_view::npos) {
            end = host.size();
        }
        std::string_view part = host.substr(pos, end - pos);
        if (part.empty() || part.size() > 3 ||
            !std::all_of(part.begin(), part.end(), [](char c) { return c >= '0' && c <= '9'; })) {
            return false;
        }
        int value = std::stoi(std::string(part));
        if (value > 255) {
            return false;
        }
        if (octets == 0) {
            first = value;
        }
        ++octets;
        pos = end + 1;
    }
    return octets == 4 && first == 127;
}

}  // namespace

bool IsLoopbackHost(std::string_view host) {
    std::string lower(host);
    for (char& c : lower) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return lower == "localhost" || lower == "[::1]" || IsLoopbackIpv4(lower);
}

}  // namespace kolbrisk::engine
