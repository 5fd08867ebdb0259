// The root scene's data: the app-wide services, each a component on a root object found by its
// name, and their settings. The root scene lives for the whole run; the content scenes are
// loaded into it.
#pragma once

#include <optional>
#include <string>

#include "engine/Math.h"
#include "shell/UtcClock.h"

namespace kolbrisk::engine {
class Scene;
}

namespace kolbrisk::scenes {

struct RootSettings {
    // The statistics service's base address (no trailing "/"); the game defaults to the local
    // services.
    std::string statsUrl = "http://127.0.0.1:8080/stats";
    // A safe area in screen pixels (lower-left origin) to use instead of the device's, to try
    // notched layouts; none uses the device's.
    std::optional<engine::Rect> safeAreaOverride;
    // "Now" for the player's records and the rating prompt; tests step days with it.
    shell::UtcClock clock = shell::SystemUtcNow;
};

// The root objects "GameEngine", "ScenesManager", "MainThreadExecutor", "AudioController" (with
// its eight sounds), "ScreenSafeArea" and "TimedLocks".
void BuildRootScene(engine::Scene& scene, const RootSettings& settings);

}  // namespace kolbrisk::scenes
