#include "MenuFixture.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/Scene.h"
#include "shell/AboutPanel.h"
#include "shell/AskForRateDialog.h"
#include "shell/GameEngine.h"
#include "shell/MainMenuController.h"
#include "shell/ScenesManager.h"
#include "shell/SettingsDialog.h"
#include "stats/StatsSender.h"
#include "support/InterfaceTaps.h"

namespace kolbrisk::shell {

MenuFixture::MenuFixture(int timesRunBefore, std::filesystem::path dataFolder, AdsStatus adsStatus,
                         const scenes::RootSettings& root, engine::Http* http)
    : f(std::move(dataFolder), root, [timesRunBefore, adsStatus, http](engine::Harness& h) {
          h.world.http = http;
          if (timesRunBefore > 0) {
              h.prefs.SetInt("times_run", timesRunBefore);
          }
          h.prefs.SetInt("ads_status", static_cast<int>(adsStatus));
      }) {
    // A store build's addresses; the tests of a build without a store clear them.
    settings.storeSearchUrl = "https://store.example.com/search?q=pub:";
    settings.storePageUrl = "https://store.example.com/apps/kolbrisk";
    f.h.world.RegisterScene("MainMenu", [this](engine::Scene& scene) {
        scenes::BuildMainMenuScene(scene, settings);
        controller = scene.Find("MainMenuController")->GetComponent<MainMenuController>();
        about = scene.Find("AboutPanel")->GetComponent<AboutPanel>();
        settingsDialog = scene.Find("SettingsDialog")->GetComponent<SettingsDialog>();
        rateDialog = scene.Find("AskForRateDialog")->GetComponent<AskForRateDialog>();
    });
}

void MenuFixture::OpenMenu() {
    f.StepUntil([&] { return controller && !f.scenesManager.Blocked(); });
    f.StepSeconds(MainMenuController::STARTUP_PRESENTATION_SECONDS + 0.1);
}

void MenuFixture::ComeBackFromTheGame() {
    f.gameEngine.StartGame();
    f.StepUntil([&] { return !f.scenesManager.Blocked(); });
    // Cleared so that the wait below ends on the new menu's controller, not the old one. It is
    // also tested before Find, which throws while no menu is loaded.
    controller = nullptr;
    f.gameEngine.OpenMainMenu();
    f.StepUntil([&] { return controller && Find("Logo").ActiveSelf(); });
}

engine::Node& MenuFixture::Find(const std::string& name) const {
    engine::Scene* menu = f.h.world.GetScene("MainMenu");
    engine::Node* node = menu ? menu->Find(name) : nullptr;
    if (!node) {
        throw std::logic_error("No menu node " + name);
    }
    return *node;
}

void MenuFixture::Tap(const std::string& name) {
    test::Tap(f.h, Find(name));
}

std::vector<std::string> MenuFixture::EventNames() const {
    std::vector<std::string> names;
    for (const stats::StatsEvent& event : stats::StatsSender::Get().QueuedEvents()) {
        names.push_back(event.Name);
    }
    return names;
}

}  // namespace kolbrisk::shell
