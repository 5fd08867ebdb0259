// Preferences as one JSON object: integers, floats and strings map onto the JSON types of the
// same kind, so a value reads back with the type it was set with.
#include "engine/Prefs.h"

#include <cmath>
#include <limits>
#include <optional>

#include <nlohmann/json.hpp>

namespace kolbrisk::engine {

namespace {

// Far above anything the game stores; a bigger file is not ours.
constexpr size_t MAX_FILE_BYTES = 1 << 20;

// The preference held by one JSON value, or none when the value has no preference type.
std::optional<std::variant<int, float, std::string>> ValueOf(const nlohmann::json& value) {
    if (value.is_number_integer()) {
        if (value.is_number_unsigned()) {
            auto number = value.get<uint64_t>();
            if (number > static_cast<uint64_t>(std::numeric_limits<int>::max())) {
                return std::nullopt;
            }
            return static_cast<int>(number);
        }
        auto number = value.get<int64_t>();
        if (number < std::numeric_limits<int>::min() || number > std::numeric_limits<int>::max()) {
            return std::nullopt;
        }
        return static_cast<int>(number);
    }
    if (value.is_number_float()) {
        double number = value.get<double>();
        if (!std::isfinite(number) || std::fabs(number) > std::numeric_limits<float>::max()) {
            return std::nullopt;
        }
        return static_cast<float>(number);
    }
    if (value.is_string()) {
        return value.get<std::string>();
    }
    return std::nullopt;
}

}  // namespace

Prefs::Values Prefs::Parse(std::string_view text) {
    Values values;
    nlohmann::json root = nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false);
    if (!root.is_object()) {
        return values;
    }
    // Keys are taken one by one: a damaged value costs only its own key.
    for (const auto& [key, value] : root.items()) {
        if (auto parsed = ValueOf(value)) {
            values.insert_or_assign(key, std::move(*parsed));
        }
    }
    return values;
}

Prefs::Prefs(Storage& storage) : _storage(storage) {
    if (std::optional<std::string> text = _storage.Read(FILE_NAME, MAX_FILE_BYTES)) {
        _values = Parse(*text);
    }
}

int Prefs::GetInt(std::string_view key, int defaultValue) const {
    auto found = _values.find(key);
    if (found == _values.end() || !std::holds_alternative<int>(found->second)) {
        return defaultValue;
    }
    return std::get<int>(found->second);
}

float Prefs::GetFloat(std::string_view key, float defaultValue) const {
    auto found = _values.find(key);
    if (found == _values.end() || !std::holds_alternative<float>(found->second)) {
        return defaultValue;
    }
    return std::get<float>(found->second);
}

std::string Prefs::GetString(std::string_view key, std::string_view defaultValue) const {
    auto found = _values.find(key);
    if (found == _values.end() || !std::holds_alternative<std::string>(found->second)) {
        return std::string(defaultValue);
    }
    return std::get<std::string>(found->second);
}

void Prefs::SetInt(std::string_view key, int value) {
    _values.insert_or_assign(std::string(key), value);
}

void Prefs::SetFloat(std::string_view key, float value) {
    _values.insert_or_assign(std::string(key), value);
}

void Prefs::SetString(std::string_view key, std::string_view value) {
    _values.insert_or_assign(std::string(key), std::string(value));
}

bool Prefs::HasKey(std::string_view key) const {
    return _values.find(key) != _values.end();
}

void Prefs::DeleteKey(std::string_view key) {
    auto found = _values.find(key);
    if (found != _values.end()) {
        _values.erase(found);
    }
}

void Prefs::DeleteAll() {
    _values.clear();
}

std::string Prefs::Serialize(const Values& values) {
    nlohmann::json root = nlohmann::json::object();
    for (const auto& [key, value] : values) {
        if (const float* number = std::get_if<float>(&value)) {
            // JSON has no infinities or NaN; such a value is left out and reads as the default.
            if (std::isfinite(*number)) {
                root[key] = static_cast<double>(*number);
            }
        } else if (const int* integer = std::get_if<int>(&value)) {
            root[key] = *integer;
        } else {
            root[key] = std::get<std::string>(value);
        }
    }
    // Strings are kept as given; invalid UTF-8 is written replaced rather than failing the save.
    return root.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

bool Prefs::Save() {
    return _storage.Write(FILE_NAME, Serialize(_values));
}

}  // namespace kolbrisk::engine
