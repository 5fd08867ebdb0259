// The nesting limit is applied while parsing (the parser is iterative, and the callback stops a
// deep value from being built), so a hostile document never costs a deep recursion.
#include "engine/JsonReader.h"

#include <cmath>
#include <limits>

namespace kolbrisk::engine {

using nlohmann::json;

std::optional<json> ParseJson(std::string_view text, int maxDepth) {
    bool tooDeep = false;
    json::parser_callback_t limit = [&](int depth, json::parse_event_t, json&) {
        // Depth 0 is the outermost value. With a limit of 1, [1] passes, since its number is at
        // depth 1, but [[1]] fails, since its number is at depth 2.
        if (depth > maxDepth) {
            // A refused inner value is merely dropped from its parent, so the result could look
            // complete; the flag turns that into a failure.
            tooDeep = true;
            return false;
        }
        return true;
    };
    // The last argument turns exceptions off: a syntax error comes back as a discarded value.
    json document = json::parse(text.begin(), text.end(), limit, false);
    if (tooDeep || document.is_discarded()) {
        return std::nullopt;
    }
    return document;
}

namespace {
// The field's value, or null when the field is absent.
const json* FieldOf(const json& object, const char* key) {
    // On a value that is not an object, find also gives end(), so a list or a number reads as
    // having no fields.
    auto it = object.find(key);
    if (it == object.end() || it->is_null()) {
        return nullptr;
    }
    return &*it;
}
}  // namespace

bool ReadField(const json& object, const char* key, int32_t& out) {
    const json* value = FieldOf(object, key);
    if (value == nullptr) {
        return true;
    }
    // Must come before the signed test, which is true for unsigned numbers too. Read as signed,
    // 18446744073709551615 would become -1 and pass the range check.
    if (value->is_number_unsigned()) {
        auto number = value->get<uint64_t>();
        if (number > static_cast<uint64_t>(std::numeric_limits<int32_t>::max())) {
            return false;
        }
        out = static_cast<int32_t>(number);
        return true;
    }
    if (value->is_number_integer()) {
        auto number = value->get<int64_t>();
        if (number < std::numeric_limits<int32_t>::min() ||
            number > std::numeric_limits<int32_t>::max()) {
            return false;
        }
        out = static_cast<int32_t>(number);
        return true;
    }
    // Strings, booleans and numbers stored as floating point end here, so even 5.0 is refused,
    // unlike in ReadLeniently.
    return false;
}

bool ReadField(const json& object, const char* key, float& out) {
    const json* value = FieldOf(object, key);
    if (value == nullptr) {
        return true;
    }
    if (!value->is_number()) {
        return false;
    }
    auto number = value->get<double>();
    // The range is checked on the double, before narrowing, because converting a value beyond
    // float range is undefined: 1e39 is refused here.
    if (!std::isfinite(number) || std::fabs(number) > std::numeric_limits<float>::max()) {
        return false;
    }
    out = static_cast<float>(number);
    return true;
}

bool ReadField(const json& object, const char* key, std::string& out) {
    const json* value = FieldOf(object, key);
    if (value == nullptr) {
        return true;
    }
    // Nothing is converted: the number 5 is refused as a text, where ReadLeniently would give "5".
    if (!value->is_string()) {
        return false;
    }
    out = value->get<std::string>();
    return true;
}

namespace {
// A finite number from a JSON number or from a text that is one number and nothing else.
std::optional<double> NumberOf(const json& value) {
    double number = 0;
    if (value.is_number()) {
        number = value.get<double>();
    } else if (value.is_string()) {
        const std::string& text = value.get_ref<const std::string&>();
        // Only JSON's own number syntax: no hex, no "inf", no leading spaces.
        json parsed = json::parse(text, nullptr, false);
        // Texts such as "true" or "[1]" are valid JSON but hold no number, so they are turned down
        // like plain words.
        if (parsed.is_discarded() || !parsed.is_number()) {
            return std::nullopt;
        }
        number = parsed.get<double>();
    } else {
        return std::nullopt;
    }
    if (!std::isfinite(number)) {
        return std::nullopt;
    }
    return number;
}
}  // namespace

void ReadLeniently(const json& object, const char* key, int32_t& out) {
    const json* value = FieldOf(object, key);
    if (value == nullptr) {
        return;
    }
    if (value->is_number_integer() || value->is_number_unsigned()) {
        // Exact for every 64-bit integer, which a trip through double is not.
        if (value->is_number_unsigned()) {
            auto number = value->get<uint64_t>();
            if (number <= static_cast<uint64_t>(std::numeric_limits<int32_t>::max())) {
                out = static_cast<int32_t>(number);
            }
            // Returns even when the number did not fit: 3000000000 leaves `out` as it was.
            return;
        }
        auto number = value->get<int64_t>();
        if (number >= std::numeric_limits<int32_t>::min() &&
            number <= std::numeric_limits<int32_t>::max()) {
            out = static_cast<int32_t>(number);
        }
        return;
    }
    std::optional<double> number = NumberOf(*value);
    // Takes what is whole in value, whatever its form: 7.0, 7e0 and the text "7" all give 7, while
    // 7.5 differs from its truncation and leaves `out` alone. The range test has to precede the
    // cast, which is undefined for values that do not fit; both int32 limits are exact as doubles.
    if (number && *number == std::trunc(*number) &&
        *number >= std::numeric_limits<int32_t>::min() &&
        *number <= std::numeric_limits<int32_t>::max()) {
        out = static_cast<int32_t>(*number);
    }
}

void ReadLeniently(const json& object, const char* key, float& out) {
    const json* value = FieldOf(object, key);
    if (value == nullptr) {
        return;
    }
    std::optional<double> number = NumberOf(*value);
    // A number too large for a float leaves `out` alone instead of becoming infinity.
    if (number && std::fabs(*number) <= std::numeric_limits<float>::max()) {
        out = static_cast<float>(*number);
    }
}

void ReadLeniently(const json& object, const char* key, std::string& out) {
    const json* value = FieldOf(object, key);
    if (value == nullptr) {
        return;
    }
    // A string is copied without quotes, which dump would add. Booleans, lists and objects match
    // neither branch and leave `out` unchanged.
    if (value->is_string()) {
        out = value->get<std::string>();
    } else if (value->is_number()) {
        out = value->dump();
    }
}

}  // namespace kolbrisk::engine
