// The root scene's data: the app-wide services, each a component on a root object found by its
// name, and their settings. The root scene lives for the whole run; the content scenes are
// loaded into it.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "engine/Math.h"
#include "engine/UtcClock.h"
#include "scenes/RootAdverts.h"
#include "shell/SceneName.h"

namespace kolbrisk::engine {
class Scene;
}

namespace kolbrisk::scenes {

struct RootSettings {
    // Base addresses (no trailing "/") of the statistics and location services; empty ones are
    // not asked, as when a program runs without network access.
    std::string statsUrl;
    std::string locationUrl;
    // The score service's, which also gives the daily game's seed.
    std::string scoreUrl;
    // The web site's, and the share id of a game to play as a challenge (empty: none).
    std::string siteUrl;
    std::string challengeShareId;
    // A safe area in screen pixels (lower-left origin) to use instead of the device's, to try
    // notched layouts; none uses the device's.
    std::optional<engine::Rect> safeAreaOverride;
    // "Now" for the player's records and the rating prompt; tests step days with it.
    engine::UtcClock clock = engine::SystemUtcNow;
    AdSettings ads;
    // The content scene the app opens with (the main menu, or the replay of a game file) and
    // what runs once it is loaded.
    shell::SceneName firstScene = shell::SceneName::MainMenu;
    std::function<void()> afterFirstLoad;
};

// The root objects "StatsSender", "Gdpr", "DailyGame", "ChallengeGame", "GameEngine", "ScenesManager", "MainThreadExecutor",
// "AudioController" (with its eight sounds), "ScreenSafeArea", "TimedLocks", and the advert
// objects "AdSdk", "AdProvider" and "InterstitialAdDisplayer".
void BuildRootScene(engine::Scene& scene, const RootSettings& settings);

}  // namespace kolbrisk::scenes
