// The location service's verdict, whatever its body, and the consent status it leads to from
// every stored status.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "shell/Gdpr.h"

using namespace kolbrisk::shell;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string body(reinterpret_cast<const char*>(data), size);
    const GdprLocation location = Gdpr::LocationFromAnswer(body);
    if (location == GdprLocation::NONE || location == GdprLocation::FETCHING) {
        std::abort();  // a body can only give a verdict or an error
    }
    for (int status = 0; status <= static_cast<int>(AdsStatus::GDPR_NONPERSONALIZED); ++status) {
        const AdsStatus after = Gdpr::StatusAfterLocation(static_cast<AdsStatus>(status), location);
        if (static_cast<int>(after) < 0 ||
            static_cast<int>(after) > static_cast<int>(AdsStatus::GDPR_NONPERSONALIZED)) {
            std::abort();
        }
    }
    return 0;
}
