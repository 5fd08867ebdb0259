// The game scene's side of the scene hand-over: it shows the scene when the scenes manager
// brings it up and starts the game, hides it with an animation when the player leaves, and
// handles the back key, the menu and the way back to the main menu.
#pragma once

#include <functional>

#include <memory>

#include "engine/Component.h"
#include "engine/Routine.h"
#include "shell/SceneController.h"

namespace kolbrisk::ads {
class InterstitialAdDisplayer;
}

namespace kolbrisk::engine {
class Node;
}

namespace kolbrisk::rules {
class Grid;
}

namespace kolbrisk::shell {
class AudioController;
class GameEngine;
class TimedLocks;
}  // namespace kolbrisk::shell

namespace kolbrisk::game {

class BarrierPoints;
class GameController;
class MenuDialog;
class SceneLayer;
class ScreenPositioner;
class TopHeader;
class WaitIndicator;

// On the game scene's object "SceneController"; needs the app's root services.
class SceneController : public engine::Component, public shell::SceneController {
public:
    // Interstitials at the game's start come only from this app start on.
    static constexpr int TIMES_RUN_FOR_START_ADS = 3;
    // Seconds the screen waits with its spinner for an advert to become ready.
    static constexpr double AD_WAIT_SECONDS = 2;

    // Scene links.
    GameController* gameController = nullptr;
    engine::Node* canvas = nullptr;
    MenuDialog* menuDialog = nullptr;
    TopHeader* topHeader = nullptr;
    rules::Grid* grid = nullptr;
    BarrierPoints* barrierPoints = nullptr;
    SceneLayer* sceneLayer = nullptr;
    ScreenPositioner* screenPositioner = nullptr;
    WaitIndicator* waitIndicator = nullptr;
    // A panel over the board that the back key closes before anything else (the rankings);
    // true when one was open and took the key.
    std::function<bool()> closePanelOnBack;

    void Awake() override;
    // The scene's first frame: everything waits hidden for the show sequence.
    void Start() override;
    void Update() override;

    void ShowScene(shell::SceneName prevScene) override;
    void HideScene(shell::SceneName nextScene,
                   std::shared_ptr<shell::HideSceneContext> context) override;

    void OnBackClick();
    void OnMenuButtonClick();
    void OnExitToMainMenuClick();

    bool SceneIsReady() const { return _sceneIsReady; }
    // Neither the last run nor this one has shown an interstitial yet.
    bool ShouldWaitForInterstitial() const;
    bool MayShowInterstitial() const;

private:
    engine::Routine ShowSequence();
    engine::Routine HideSequence(std::shared_ptr<shell::HideSceneContext> context);
    engine::Routine ExitToMainMenu();
    engine::Routine WaitForAd();

    shell::GameEngine* _gameEngine = nullptr;
    ads::InterstitialAdDisplayer* _interstitialAdDisplayer = nullptr;
    shell::TimedLocks* _timedLocks = nullptr;
    shell::AudioController* _audioController = nullptr;
    bool _sceneIsReady = false;
    bool _fastSceneHide = false;
};

}  // namespace kolbrisk::game
