// A whole world without a window, for tests and tools: a headless platform, a data folder (a
// fresh temporary one unless given), preferences, and a stepped clock with scripted input.
// A fault caught in its loop is thrown out of Step (FaultPolicy::Stop).
#pragma once

#include <filesystem>
#include <functional>

#include "engine/Math.h"
#include "engine/Platform.h"
#include "engine/Prefs.h"
#include "engine/Storage.h"
#include "engine/World.h"

namespace kolbrisk::engine {

class Harness {
public:
    // An empty folder means a fresh temporary folder, removed again with the harness.
    explicit Harness(std::filesystem::path dataFolder = {});
    ~Harness();
    Harness(const Harness&) = delete;
    Harness& operator=(const Harness&) = delete;

    // Steps `frames` frames of `frameDuration` seconds each.
    void Step(int frames = 1);
    // Steps until `done` holds (tested before each frame); false when `maxFrames` ran out.
    bool StepUntil(const std::function<bool()>& done, int maxFrames = 100000);

    // Scripted pointer at world points, and the back key; each takes effect on the next frame.
    void PressAt(Vec2 worldPoint);
    void MoveTo(Vec2 worldPoint);
    void ReleaseAt(Vec2 worldPoint);
    void PressBack();
    void ReleaseBack();

    double frameDuration = 1.0 / 60;
    const std::filesystem::path& DataFolder() const { return _folder; }

private:
    static std::filesystem::path MakeTemporaryFolder();
    bool _ownsFolder;  // declared first: it decides what _folder is
    std::filesystem::path _folder;

public:
    HeadlessPlatform platform;
    Storage storage;
    Prefs prefs;
    World world;
};

}  // namespace kolbrisk::engine
