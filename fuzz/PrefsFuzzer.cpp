// The preferences file after a crash, a full disk or an edit by hand: reading never crashes and
// whatever was read writes back to the same preferences.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <variant>

#include <nlohmann/json.hpp>

#include "engine/Prefs.h"

using kolbrisk::engine::Prefs;

namespace {

// Strings that are not UTF-8 are written with their bad bytes replaced, so they cannot compare.
bool IsUtf8(const std::string& text) {
    try {
        (void)nlohmann::json(text).dump();
        return true;
    } catch (const nlohmann::json::exception&) {
        return false;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const Prefs::Values values = Prefs::Parse(text);
    const Prefs::Values again = Prefs::Parse(Prefs::Serialize(values));
    for (const auto& [key, value] : values) {
        const auto* string = std::get_if<std::string>(&value);
        if (!IsUtf8(key) || (string && !IsUtf8(*string))) {
            continue;
        }
        auto found = again.find(key);
        if (found == again.end() || found->second != value) {
            std::abort();  // a preference that does not read back as itself
        }
    }
    return 0;
}
