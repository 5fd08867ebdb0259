// A fresh, empty folder for one test, removed with everything in it when the test ends, so
// tests that touch files never see each other's leftovers or the player's data.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace kolbrisk::test {

class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& Path() const { return _path; }

    // Writes `bytes` to the file `name` in the folder as they are (for planting test files).
    void Put(std::string_view name, std::string_view bytes) const;
    // The bytes of the file `name` in the folder, read directly (not through the code under test).
    std::string Contents(std::string_view name) const;

private:
    std::filesystem::path _path;
};

}  // namespace kolbrisk::test
