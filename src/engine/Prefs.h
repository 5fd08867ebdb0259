// Key-value preferences (int, float, string), kept in memory and written to one file in the data
// folder by an explicit Save(). A missing or damaged file gives the defaults.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <variant>

#include "engine/Storage.h"

namespace kolbrisk::engine {

class Prefs {
public:
    static constexpr std::string_view FILE_NAME = "prefs.json";
    using Value = std::variant<int, float, std::string>;
    using Values = std::map<std::string, Value, std::less<>>;

    // The preferences in a file's text: every key whose value has a preference type; none for
    // text that is not a JSON object.
    static Values Parse(std::string_view text);
    // The file's text for `values`; Parse() reads it back to the same values, except floats
    // that are not finite (left out) and strings that are not UTF-8 (their bad bytes replaced).
    static std::string Serialize(const Values& values);

    // Loads the preferences from `storage`; the storage must outlive this object.
    explicit Prefs(Storage& storage);

    int GetInt(std::string_view key, int defaultValue = 0) const;
    float GetFloat(std::string_view key, float defaultValue = 0) const;
    std::string GetString(std::string_view key, std::string_view defaultValue = "") const;
    void SetInt(std::string_view key, int value);
    void SetFloat(std::string_view key, float value);
    void SetString(std::string_view key, std::string_view value);
    bool HasKey(std::string_view key) const;
    void DeleteKey(std::string_view key);
    void DeleteAll();

    // Writes every preference to the file; false when the write failed (the values stay).
    bool Save();

private:
    Storage& _storage;
    Values _values;
};

}  // namespace kolbrisk::engine
