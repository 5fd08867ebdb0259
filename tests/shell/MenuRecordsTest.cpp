// The main menu's records: the best score and the saved game waiting, shown only when there is
// one to show, and a save the game would refuse never announced.
#include "scenes/MenuRecords.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "MenuFixture.h"
#include "engine/Prefs.h"
#include "engine/Storage.h"
#include "engine/Text.h"
#include "game/GameSaveFileManager.h"
#include "game/SampleGameSave.h"
#include "shell/PlayerStats.h"
#include "support/TempFolder.h"

namespace kolbrisk::shell {
namespace {

struct Case {
    const char* what;
    std::function<void(engine::Storage&, engine::Prefs&)> prepare;
    std::string best;   // empty: the line is hidden
    std::string saved;  // empty: the line is hidden
};

std::string Shown(const MenuFixture& menu, const char* name) {
    const engine::Node& line = menu.Find(name);
    return line.ActiveInHierarchy() ? line.GetComponent<engine::Text>()->text : "";
}

TEST(MenuRecordsTest, TheMenuTellsTheBestScoreAndASavedGameOnlyWhenThereIsOne) {
    const auto save = [](engine::Storage& storage) {
        game::GameSaveFileManager(storage, scenes::SaveFileBoard(scenes::GameSettings{}))
            .Save(game::test::SampleGameSave());
    };
    const Case cases[] = {
        {"a new player", [](engine::Storage&, engine::Prefs&) {}, "", ""},
        {"a best score and a saved game",
         [&](engine::Storage& storage, engine::Prefs& prefs) {
             PlayerStats(prefs).SetBestScore(1234);
             save(storage);
         },
         "BEST 1 234", "Your game of 1 234 567 points is waiting"},
        {"a damaged save",
         [](engine::Storage& storage, engine::Prefs& prefs) {
             PlayerStats(prefs).SetBestScore(5);
             storage.Write(game::GameSaveFileManager::FILE_NAME, "{\"s\": 1, \"t\": [");
         },
         "BEST 5", ""},
    };
    for (const Case& c : cases) {
        test::TempFolder folder;
        {
            engine::Storage storage(folder.Path());
            engine::Prefs prefs(storage);
            c.prepare(storage, prefs);
        }
        MenuFixture menu(1, folder.Path());
        menu.OpenMenu();
        EXPECT_EQ(Shown(menu, "Best"), c.best) << c.what;
        EXPECT_EQ(Shown(menu, "SavedGame"), c.saved) << c.what;
    }
}

}  // namespace
}  // namespace kolbrisk::shell
