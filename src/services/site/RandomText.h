// Text drawn from the system's entropy: share ids and session keys end up in links and requests
// anyone can see, so one must not be guessable from another.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace kolbrisk::services {

// `length` characters, each drawn from `alphabet`; safe from any thread.
std::string RandomText(std::string_view alphabet, size_t length);

}  // namespace kolbrisk::services
