// Temporary test folders under the system's temporary directory, named by mkdtemp so parallel
// test processes never share one.
#include "support/TempFolder.h"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <system_error>

namespace kolbrisk::test {

TempFolder::TempFolder() {
    // mkdtemp replaces the six X's in place, so the pattern must be a writable string; afterwards
    // it holds the real folder's name.
    std::string pattern =
        (std::filesystem::temp_directory_path() / "kolbrisk-test-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) {
        throw std::runtime_error("Cannot create a temporary folder");
    }
    _path = pattern;
}

TempFolder::~TempFolder() {
    std::error_code error;
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::filesystem::remove_all(_path, error);
}

void TempFolder::Put(std::string_view name, std::string_view bytes) const {
    std::ofstream out(_path / name, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // A failed open leaves the stream failed and the write above does nothing, so this check
    // covers both.
    if (!out) {
        throw std::runtime_error("Cannot write test file " + std::string(name));
    }
}

std::string TempFolder::Contents(std::string_view name) const {
    std::ifstream in(_path / name, std::ios::binary);
    // A missing file throws, while an empty one returns an empty string, so a test can tell them
    // apart.
    if (!in) {
        throw std::runtime_error("Cannot read test file " + std::string(name));
    }
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace kolbrisk::test
