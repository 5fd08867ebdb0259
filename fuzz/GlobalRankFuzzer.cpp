// The score service's global-rank answer, from a service that may be broken or hostile.
#include <cstdint>
#include <string_view>

#include "protocol/GlobalRankSerializer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    (void)kolbrisk::protocol::GlobalRankSerializer::Deserialize(text);
    return 0;
}
