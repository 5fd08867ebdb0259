// Two whole apps, each in a headless world of its own, played by the solver on two threads at
// once: each finishes the same games with the same records as the same app run alone, so neither
// world reads or writes the other's state. Under ThreadSanitizer (make tsan) the run must also be
// free of data races: the log, the pause handler and the score keys are shared by the process.
#include <gtest/gtest.h>

#include <exception>
#include <optional>
#include <string>
#include <thread>

#include "engine/headless/Harness.h"
#include "scenes/AppScenes.h"
#include "scenes/HeadlessGame.h"
#include "shell/GameEngine.h"
#include "shell/PrefsManager.h"
#include "shell/ScenesManager.h"

namespace kolbrisk::scenes {
namespace {

struct Records {
    int games = 0;
    int bestScore = 0;
    int maxNumber = 0;
    friend bool operator==(const Records&, const Records&) = default;
};

// The app from its main menu on, the solver playing `games` whole games from `seed`.
Records PlayFromTheMenu(int32_t seed, int games) {
    engine::Harness h;
    h.frameDuration = HeadlessGame::FAST_FRAME;
    AppSettings settings;
    settings.game.solver = {true, 5, 1, seed};
    // Online, at a loopback port where nothing listens: every turn draws the score client's
    // keys and every game tries to send itself, as a player's would, and fails at once.
    settings.addresses.score = settings.addresses.stats = "http://127.0.0.1:9";
    StartApp(h.world, settings);
    shell::GameEngine& engine = shell::GameEngine::Get();
    if (!h.StepUntil([&] {
            return engine.scenesManager->IsLoaded(shell::SceneName::MainMenu) &&
                   !engine.scenesManager->Blocked();
        })) {
        throw std::runtime_error("the main menu never took a tap");
    }
    engine.StartGame();
    const auto finished = [&] { return h.prefs.GetInt(shell::PrefsManager::GAME_NUMBER); };
    if (!h.StepUntil([&] { return finished() >= games; }, 200000)) {
        throw std::runtime_error("the games did not finish");
    }
    return {finished(), h.prefs.GetInt(shell::PrefsManager::BEST_SCORE),
            h.prefs.GetInt(shell::PrefsManager::MAX_NUMBER)};
}

TEST(ParallelWorldsTest, TwoAppsOnTwoThreadsPlayAsEachDoesAlone) {
    constexpr int GAMES = 2;
    const Records alone1 = PlayFromTheMenu(1, GAMES);
    const Records alone2 = PlayFromTheMenu(40, GAMES);
    ASSERT_NE(alone1, alone2) << "two seeds that play alike prove nothing";

    std::optional<Records> together1;
    std::optional<Records> together2;
    std::exception_ptr fault1;
    std::exception_ptr fault2;
    std::thread first([&] {
        try {
            together1 = PlayFromTheMenu(1, GAMES);
        } catch (...) {
            fault1 = std::current_exception();
        }
    });
    std::thread second([&] {
        try {
            together2 = PlayFromTheMenu(40, GAMES);
        } catch (...) {
            fault2 = std::current_exception();
        }
    });
    first.join();
    second.join();
    if (fault1) std::rethrow_exception(fault1);
    if (fault2) std::rethrow_exception(fault2);
    EXPECT_EQ(together1, alone1);
    EXPECT_EQ(together2, alone2);
}

}  // namespace
}  // namespace kolbrisk::scenes
