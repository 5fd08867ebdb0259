// The main menu scene's controller: its side of the scene hand-over (the logo, buttons and play
// button come and go), the buttons' handlers with their debounce locks, the back key, and the
// once-a-run decisions about the consent dialog and the rating prompt.
#pragma once

#include <memory>

#include "engine/Component.h"
#include "engine/Node.h"
#include "engine/Routine.h"
#include "shell/SceneController.h"

namespace kolbrisk::engine {
class Text;
}

namespace kolbrisk::stats {
class StatsSender;
}

namespace kolbrisk::shell {

class AboutPanel;
class AskForRateDialog;
class AudioController;
class BaseDialog;
class Buttons;
class GameEngine;
class Gdpr;
class Logo;
class PlayButton;
class SettingsDialog;
class TimedLocks;

// On the menu scene's object "MainMenuController".
class MainMenuController : public engine::Component, public SceneController {
public:
    // Seconds of the logo's start-up presentation before the buttons come.
    static constexpr double STARTUP_PRESENTATION_SECONDS = 1.5;
    static constexpr const char* CHALLENGE_FAILED = "The challenge could not be opened";
    // How long that line stays.
    static constexpr double CHALLENGE_MESSAGE_SECONDS = 5;

    // Scene references.
    engine::Ref<AboutPanel> aboutPanel;
    engine::Ref<SettingsDialog> settingsDialog;
    engine::Ref<BaseDialog> adConsentDialog;
    engine::Ref<AskForRateDialog> askForRateDialog;
    engine::Ref<Logo> logo;
    engine::Ref<Buttons> buttons;
    engine::Ref<PlayButton> playButton;
    // Says that a challenge link could not be opened; hidden otherwise.
    engine::Ref<engine::Text> challengeMessage;

    void Awake() override;
    void Update() override;

    void ShowScene(SceneName prevScene) override;
    void HideScene(SceneName nextScene, std::shared_ptr<HideSceneContext> context) override;

    // Starts a game, only from a button the player could see when the tap began.
    void OnPlayButtonClick();
    // Plays today's daily game once its seed is known; otherwise asks for it again.
    void OnDailyClick();
    void OnSettingsClick();
    void OnAboutClick();
    void OnAboutCloseClick();
    // The back key: closes the about panel or the settings dialog, else quits the app.
    void OnBackClick();

private:
    engine::Routine ShowRoutine(SceneName prevScene);
    engine::Routine HideRoutine(std::shared_ptr<HideSceneContext> context);
    void CutArrival();
    bool PressSawPlay() const;
    void HandleRateAsking();
    void OpenChallenge();
    engine::Routine ShowChallengeFailed();

    GameEngine* _gameEngine = nullptr;
    AudioController* _audioController = nullptr;
    Gdpr* _gdpr = nullptr;
    stats::StatsSender* _statsSender = nullptr;
    TimedLocks* _timedLocks = nullptr;
    bool _handledRateAsking = false;
    // From the menu's arrival until Play is fully shown; a tap in that time cuts it short.
    bool _arriving = false;
    bool _arrivalCut = false;
    bool _pressSawPlay = false;
};

}  // namespace kolbrisk::shell
