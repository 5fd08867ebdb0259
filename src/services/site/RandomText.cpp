#include "services/site/RandomText.h"

#include <mutex>
#include <random>

namespace kolbrisk::services {

std::string RandomText(std::string_view alphabet, size_t length) {
    static std::mutex mutex;
    static std::random_device device;
    std::lock_guard lock(mutex);
    std::uniform_int_distribution<size_t> pick(0, alphabet.size() - 1);
    std::string text;
    text.reserve(length);
    for (size_t i = 0; i < length; ++i) {
        text += alphabet[pick(device)];
    }
    return text;
}

}  // namespace kolbrisk::services
