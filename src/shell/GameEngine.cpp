#include "shell/GameEngine.h"

#include "engine/Platform.h"
#include "engine/Service.h"
#include "engine/World.h"
#include "stats/StatsSender.h"

namespace kolbrisk::shell {

GameEngine& GameEngine::Get() {
    return engine::GetService<GameEngine>("GameEngine");
}

void GameEngine::Awake() {
    engine::World& w = world();
    w.platform().SetTargetFrameRate(60);
    hintCountManager = std::make_unique<HintCountManager>(w.prefs());
    prefsManager = std::make_unique<PrefsManager>(w.prefs());
    gameScoreManager = std::make_unique<GameScoreManager>(w.storage(), clock);
    playerStats = std::make_unique<PlayerStats>(w.prefs());
    // Holds a reference to the preferences manager, so that one has to be created first.
    askForRateManager = std::make_unique<AskForRateManager>(*prefsManager, clock);
    _statsSender = &stats::StatsSender::Get();
    _statsSender->Init(statsUrl, stats::StatsSender::APPLICATION_NAME);
    prefsManager->IncreaseTimesRun();
    _statsSender->Event("start", {{"version", w.platform().Version()}});
}

void GameEngine::Update() {
    if (!_preparedFirstScene) {
        PrepareFirstScene();
        _preparedFirstScene = true;
    }
    world().platform().SetBackTrapped(BackBelongsToTheGame());
}

void GameEngine::HoldBackThisFrame() {
    _backHeldAtFrame = world().time().frameCount;
}

// The root updates before the content scenes: a panel held open last frame still counts.
bool GameEngine::BackBelongsToTheGame() const {
    return openDialogs.AnyOpen() || scenesManager->CurrentScene() == SceneName::Game ||
           _backHeldAtFrame >= world().time().frameCount - 1;
}

void GameEngine::PrepareFirstScene() {
    // A scene found here is shown as it is; in that case firstScene is not loaded and
    // afterFirstLoad is not passed on.
    const SceneName initial = scenesManager->FindInitialScene();
    if (initial != SceneName::None) {
        scenesManager->Show(initial);
        return;
    }
    scenesManager->Load(firstScene, afterFirstLoad);
}

void GameEngine::OpenMainMenu() {
    scenesManager->Transition(SceneName::MainMenu);
}

void GameEngine::StartGame(std::optional<int32_t> dailySeed) {
    // Setting one kind of game clears the other, so a daily seed and a challenge are never both
    // present. Both are settled before the transition starts.
    _dailySeed = dailySeed;
    _challenge.reset();
    scenesManager->Transition(SceneName::Game);
}

void GameEngine::StartChallenge(int32_t seed, int scoreToBeat) {
    _dailySeed.reset();
    _challenge = std::make_pair(seed, scoreToBeat);
    scenesManager->Transition(SceneName::Game);
}

}  // namespace kolbrisk::shell
