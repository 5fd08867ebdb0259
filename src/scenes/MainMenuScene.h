// The main menu scene's data: a portrait menu on the interface canvas (the title, a large play
// button, settings and about), the about panel with its links, the settings dialog, the
// advert-consent dialog and the rating prompt, with every setting of the scene in one place.
#pragma once

#include <string>

#include "game/GameSaveFileManager.h"
#include "scenes/GameSettings.h"

namespace kolbrisk::engine {
class Scene;
}

namespace kolbrisk::scenes {

// The board settings a saved game of `game` must fit.
game::GameSaveFileManager::BoardSettings SaveFileBoard(const GameSettings& game);

// The outside addresses the menu hands to the phone; the site's defaults sit under the reserved
// example domain until the real ones are known.
struct MainMenuSettings {
    // The store's search (the publisher's name is appended) and the game's page in it. Only a
    // build sold through a store has them: empty, the menu has no store link and never asks
    // for a rating, so a browser or desktop player is never sent to a store that lacks the game.
    std::string storeSearchUrl;
    std::string storePageUrl;
    std::string siteUrl = "https://www.example.com";
    std::string contactAddress = "hello@example.com";
    // The advertising partner's page on how it uses data from partner sites.
    std::string adPartnerPolicyUrl = "https://policies.example.com/technologies/partner-sites";
    // Why a replay link opened the menu instead of the replay; empty when it did not.
    std::string replayNotice;
    // The game's board: the menu tells of a saved game only when the game would resume it.
    game::GameSaveFileManager::BoardSettings savedGameBoard = SaveFileBoard(GameSettings{});
};

void BuildMainMenuScene(engine::Scene& scene, const MainMenuSettings& settings);

}  // namespace kolbrisk::scenes
