// The root of the running app: it creates the plain app-wide services at start-up, counts the
// run, brings up the first content scene on the first frame, and holds the flag that blocks
// play on the board while a dialog or an advert covers the screen.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "engine/Component.h"
#include "engine/Node.h"
#include "engine/UtcClock.h"
#include "shell/AskForRateManager.h"
#include "shell/GameScoreManager.h"
#include "shell/HintCountManager.h"
#include "shell/OpenDialogs.h"
#include "shell/PlayerStats.h"
#include "shell/PrefsManager.h"
#include "shell/ScenesManager.h"

namespace kolbrisk::stats {
class StatsSender;
}

namespace kolbrisk::shell {

// Lives on the root object "GameEngine". Its start-up runs when the root scene is created.
class GameEngine : public engine::Component {
public:
    static GameEngine& Get();

    // Settings of the root scene.
    std::string statsUrl;           // the statistics service's base address
    engine::UtcClock clock = engine::SystemUtcNow;  // "now" for the records and the rating prompt
    engine::Ref<ScenesManager> scenesManager;
    // The scene the first frame brings up, and what runs once it is loaded (may be empty).
    SceneName firstScene = SceneName::MainMenu;
    std::function<void()> afterFirstLoad;

    // The plain app-wide services, created at start-up in this order.
    std::unique_ptr<HintCountManager> hintCountManager;
    std::unique_ptr<PrefsManager> prefsManager;
    std::unique_ptr<GameScoreManager> gameScoreManager;
    std::unique_ptr<PlayerStats> playerStats;
    std::unique_ptr<AskForRateManager> askForRateManager;

    // True while a dialog or an advert covers the screen; the board ignores touches then.
    bool GamePlayBlocked = false;
    // Which dialogs are open, for the back key of every screen.
    OpenDialogs openDialogs;

    // Leaves the game for the main menu.
    void OpenMainMenu();
    // Leaves the main menu for the game: the normal game, or with `dailySeed` the daily game.
    void StartGame(std::optional<int32_t> dailySeed = std::nullopt);
    // Leaves the main menu for a challenge by link: the shared game's seed and its score.
    void StartChallenge(int32_t seed, int scoreToBeat);
    // The daily seed the game scene was opened for; none for the normal game.
    std::optional<int32_t> DailySeed() const { return _dailySeed; }
    // The challenge the game scene was opened for: its seed and score to beat.
    std::optional<std::pair<int32_t, int>> Challenge() const { return _challenge; }

    bool PreparedFirstScene() const { return _preparedFirstScene; }

    // A screen's own panel that the back key closes (the menu's About) is open this frame.
    void HoldBackThisFrame();
    // Whether the back key belongs to the game: inside a game, or with a dialog or a panel open.
    // On the top-level screens (the main menu, the replay screen) it is the browser's, so that a
    // player who came by a link goes back to it.
    bool BackBelongsToTheGame() const;

    void Awake() override;
    void Update() override;

private:
    void PrepareFirstScene();

    engine::Ref<stats::StatsSender> _statsSender;
    bool _preparedFirstScene = false;
    int64_t _backHeldAtFrame = -2;
    std::optional<int32_t> _dailySeed;
    std::optional<std::pair<int32_t, int>> _challenge;
};

}  // namespace kolbrisk::shell
