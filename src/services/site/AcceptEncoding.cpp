#include "services/site/AcceptEncoding.h"

namespace kolbrisk::services {

namespace {

std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) {
        s.remove_prefix(1);
    }
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) {
        s.remove_suffix(1);
    }
    return s;
}

// "q=0", "q=0.0", "q=0.000": refused; any other weight allows it.
bool Refused(std::string_view params) {
    return params.substr(0, 2) == "q=" &&
           params.substr(2).find_first_not_of("0.") == std::string_view::npos;
}

}  // namespace

bool AcceptEncoding::Allows(std::string_view header, std::string_view coding) {
    // A coding named outright decides over "*", wherever each stands in the list.
    bool byStar = false;
    size_t start = 0;
    while (start <= header.size()) {
        size_t end = header.find(',', start);
        if (end == std::string_view::npos) {
            end = header.size();
        }
        const std::string_view item = header.substr(start, end - start);
        const size_t semicolon = item.find(';');
        const std::string_view name = Trim(item.substr(0, semicolon));
        const bool refused =
            semicolon != std::string_view::npos && Refused(Trim(item.substr(semicolon + 1)));
        if (name == coding) {
            return !refused;
        }
        if (name == "*") {
            byStar = !refused;
        }
        start = end + 1;
    }
    return byStar;
}

}  // namespace kolbrisk::services
