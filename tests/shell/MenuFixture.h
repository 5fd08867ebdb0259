// The real main menu scene on the root, started cold as the app starts, with its parts at hand.
#pragma once

#include <filesystem>
#include <string>

#include "engine/Node.h"
#include "scenes/MainMenuScene.h"
#include "scenes/RootScene.h"
#include "shell/AdsStatus.h"
#include "support/RootFixture.h"

namespace kolbrisk::engine {
class Http;
}

namespace kolbrisk::shell {

class AboutPanel;
class AskForRateDialog;
class MainMenuController;
class SettingsDialog;

class MenuFixture {
public:
    // `timesRunBefore` app starts are stored before this one, and the consent status (settled
    // unless a test says otherwise); the root's settings (a challenge link), and `http` for its services to talk.
    explicit MenuFixture(int timesRunBefore = 0, std::filesystem::path dataFolder = {},
                         AdsStatus adsStatus = AdsStatus::GDPR_PERSONALIZED,
                         const scenes::RootSettings& root = {}, engine::Http* http = nullptr);

    // Steps until the menu has been loaded and its start-up presentation has ended.
    void OpenMenu();
    // The player leaves for the (stand-in) game and comes back: steps until the fresh menu has
    // been told to show.
    void ComeBackFromTheGame();
    // The menu node of this name (searched in the menu scene).
    engine::Node& Find(const std::string& name) const;
    void Tap(const std::string& name);
    // The names of the usage events queued so far (the client sends nothing in tests).
    std::vector<std::string> EventNames() const;

    scenes::MainMenuSettings settings;
    test::RootFixture f;
    MainMenuController* controller = nullptr;
    AboutPanel* about = nullptr;
    SettingsDialog* settingsDialog = nullptr;
    AskForRateDialog* rateDialog = nullptr;
};

}  // namespace kolbrisk::shell
