// Reading JSON from outside the program without trusting it: a parse with a nesting limit that
// never throws, and field readers that reject wrong types and numbers out of range.
#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kolbrisk::engine {

// The parsed document, or none when the text is not JSON or nests deeper than `maxDepth`.
std::optional<nlohmann::json> ParseJson(std::string_view text, int maxDepth = 32);

// Field readers for a JSON object. An absent or null field leaves `out` as it is (its default)
// and counts as read; a field of the wrong type, or a number that does not fit, gives false.
bool ReadField(const nlohmann::json& object, const char* key, int32_t& out);
// An integer is read as a float too; non-finite values and values beyond float range are refused.
bool ReadField(const nlohmann::json& object, const char* key, float& out);
bool ReadField(const nlohmann::json& object, const char* key, std::string& out);

// Lenient readers for answers that are copied, not validated: any JSON number (or text that
// holds one) is read, whatever its form, and a value that cannot be read leaves `out` as it is.
// A fraction or a value beyond the type's range cannot be read as an integer.
void ReadLeniently(const nlohmann::json& object, const char* key, int32_t& out);
void ReadLeniently(const nlohmann::json& object, const char* key, float& out);
// A number becomes its shortest JSON text (87.5 gives "87.5").
void ReadLeniently(const nlohmann::json& object, const char* key, std::string& out);

}  // namespace kolbrisk::engine
