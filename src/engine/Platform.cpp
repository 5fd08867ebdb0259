// The device facts and requests shared by every backend, and the headless platform that keeps
// each request for tests to read.
#include "engine/Platform.h"

#include <stdexcept>

namespace kolbrisk::engine {

namespace {

// Several words of entropy: one 32-bit word would leave most of the generator's state fixed.
std::mt19937 SeededGenerator() {
    std::random_device device;
    std::seed_seq seeds{device(), device(), device(), device(),
                        device(), device(), device(), device()};
    return std::mt19937(seeds);
}

}  // namespace

Platform::Platform() : _random(SeededGenerator()) {}

std::string Platform::Version() const {
    return KOLBRISK_VERSION;
}

Rect Platform::SafeArea() const {
    if (_safeAreaOverride) {
        return *_safeAreaOverride;
    }
    return {0, 0, static_cast<float>(ScreenWidth()), static_cast<float>(ScreenHeight())};
}

int Platform::RandomBelow(int bound) {
    if (bound < 1) {
        throw std::invalid_argument("Random bound must be at least 1");
    }
    return std::uniform_int_distribution<int>(0, bound - 1)(_random);
}

HeadlessPlatform::HeadlessPlatform(int width, int height, float dpi)
    : _width(width), _height(height), _dpi(dpi) {}

void HeadlessPlatform::Share(const std::string& subject, const std::string& text,
                             std::function<void(bool)> done) {
    shared.push_back({subject, text});
    if (done) {
        done(shareSucceeds);
    }
}

}  // namespace kolbrisk::engine
