// Reading a request's Accept-Encoding header: which content codings the browser takes, so the
// page's files go out in the smallest form it can unpack.
#pragma once

#include <string_view>

namespace kolbrisk::services {

class AcceptEncoding {
public:
    // Whether `header` allows `coding` by name or by "*", and does not refuse it with q=0.
    static bool Allows(std::string_view header, std::string_view coding);
};

}  // namespace kolbrisk::services
