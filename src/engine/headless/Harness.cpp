/*
 * Builds a world on a headless platform and drives it by hand. The constructor settles the data
 * folder first, since storage, preferences and world are built on it in turn. Pointer and back key
 * calls only queue input, which a later Step or StepUntil hands to the world frame by frame.
 */
#include "engine/headless/Harness.h"

#include <atomic>
#include <random>
#include <system_error>

#include <unistd.h>  // getpid, for unique temporary folder names

namespace kolbrisk::engine {

std::filesystem::path Harness::MakeTemporaryFolder() {
    static std::atomic<int> counter{0};
    std::random_device device;
    const auto base = std::filesystem::temp_directory_path();
    for (;;) {
        auto candidate = base / ("kolbrisk-" + std::to_string(getpid()) + "-" +
                                 std::to_string(counter++) + "-" + std::to_string(device() % 100000));
        std::error_code error;
        // False also when the name already exists, so a folder is returned only if this call made
        // it; otherwise the next counter value gives a new name.
        if (std::filesystem::create_directory(candidate, error)) {
            return candidate;
        }
    }
}

Harness::Harness(std::filesystem::path dataFolder)
    : _ownsFolder(dataFolder.empty()),
      _folder(_ownsFolder ? MakeTemporaryFolder() : std::move(dataFolder)),
      storage(_folder),
      prefs(storage),
      world(platform, storage, prefs) {
    // Tests and tools stop at a fault, with its message, where a player's game would play on.
    world.faultPolicy = FaultPolicy::Stop;
}

Harness::~Harness() {
    if (_ownsFolder) {
        std::error_code error;
        std::filesystem::remove_all(_folder, error);
    }
}

void Harness::Step(int frames) {
    for (int i = 0; i < frames; ++i) {
        world.Step(frameDuration);
    }
}

// The test after the loop catches a condition met by the last frame: with maxFrames 3, done is
// asked up to four times around three steps.
bool Harness::StepUntil(const std::function<bool()>& done, int maxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
        if (done()) {
            return true;
        }
        world.Step(frameDuration);
    }
    return done();
}

void Harness::PressAt(Vec2 worldPoint) {
    // The point is converted with the camera as it stands at this call, not at the frame that
    // reads the press.
    world.input().QueuePointerDown(world.camera().WorldToScreen(worldPoint));
}

void Harness::MoveTo(Vec2 worldPoint) {
    world.input().QueuePointerMove(world.camera().WorldToScreen(worldPoint));
}

void Harness::ReleaseAt(Vec2 worldPoint) {
    world.input().QueuePointerUp(world.camera().WorldToScreen(worldPoint));
}

void Harness::PressBack() { world.input().QueueBackDown(); }

void Harness::ReleaseBack() { world.input().QueueBackUp(); }

}  // namespace kolbrisk::engine
