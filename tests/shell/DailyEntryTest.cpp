// The menu's Daily entry: its caption for each state of the day's game, a tap that opens the
// daily game once today's seed is kept, and one that only asks again while it is not.
#include "shell/DailyEntry.h"

#include <gtest/gtest.h>

#include "MenuFixture.h"
#include "engine/Prefs.h"
#include "engine/Storage.h"
#include "engine/Text.h"
#include "game/GameSaveFileManager.h"
#include "game/SampleGameSave.h"
#include "shell/GameEngine.h"
#include "support/TempFolder.h"

namespace kolbrisk::shell {
namespace {

TEST(DailyEntryTest, CaptionSaysWhatTheDayHolds) {
    using State = DailyGame::State;
    struct Case {
        DailyEntry::Day day;
        const char* caption;
    };
    const Case cases[] = {
        {{State::NeedsConnection, false, 0, "", 0, {}}, "The daily game needs a connection"},
        {{State::NeedsConnection, true, 5, "1st of 2", 9, 40}, "The daily game needs a connection"},
        {{State::Fetching, false, 0, "", 0, {}}, "Asking for today's game"},
        {{State::Ready, false, 0, "", 0, {}}, "Today's game: not played yet"},
        {{State::Ready, false, 0, "", 0, 1500}, "Today's game in progress: 1 500"},
        // The result stands, whatever practice made since; a better practice shows beside it.
        {{State::Ready, true, 1234, "", 23456, 700}, "Today 1 234 \u00b7 best 23 456"},
        {{State::Ready, true, 1234, "12th of 340", 1234, {}}, "Today 1 234 \u00b7 12th of 340"},
        {{State::Ready, true, 1234, "12th of 340", 2000, {}},
         "Today 1 234 \u00b7 12th of 340 \u00b7 best 2 000"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DailyEntry::Caption(c.day), c.caption);
    }
}

struct DailyMenu {
    test::TempFolder folder;
    // Optional so that its construction can wait until the constructor body has written the
    // preferences; a plain member would be built before that.
    std::optional<MenuFixture> menu;

    // Today's seed kept from an earlier run when `seed` is given, played to its end unless
    // `waiting` holds the seed of a daily game left in its save.
    explicit DailyMenu(std::optional<int32_t> seed, std::optional<int32_t> waiting = {}) {
        if (seed) {
            engine::Storage storage(folder.Path());
            engine::Prefs prefs(storage);
            prefs.SetString("daily_day", DailyGame::DayOf(engine::SystemUtcNow()));
            prefs.SetInt("daily_seed", *seed);
            prefs.SetInt("daily_played", waiting ? 0 : 1);
            prefs.SetInt("daily_last", 1234);
            prefs.SetInt("daily_best", 2345);
            prefs.Save();
            if (waiting) {
                core::GameSave save = game::test::SampleGameSave();
                save.Seed = *waiting;
                game::GameSaveFileManager(storage, scenes::SaveFileBoard(scenes::GameSettings{}),
                                          game::GameSaveFileManager::DAILY_FILE_NAME)
                    .Save(save);
            }
        }
        menu.emplace(0, folder.Path());
        menu->OpenMenu();
    }
    std::string Caption() const {
        return menu->Find("DailyCaption").GetComponent<engine::Text>()->text;
    }
};

TEST(DailyEntryTest, WithTodaysSeedKeptATapOpensTheDailyGame) {
    DailyMenu d(4711);
    EXPECT_EQ(d.Caption(), "Today 1 234 \u00b7 best 2 345");
    d.menu->Tap("DailyButton");
    // The tap starts a scene change, so the calls are read only once the manager is no longer
    // blocked.
    d.menu->f.StepUntil([&] { return !d.menu->f.scenesManager.Blocked(); });
    EXPECT_EQ(d.menu->f.Calls(), (std::vector<std::string>{"Game.ShowScene(MainMenu)"}));
    EXPECT_EQ(d.menu->f.gameEngine.DailySeed(), 4711);
}

// Only a save of today's board is today's game in progress; yesterday's gives way on opening.
TEST(DailyEntryTest, ADailyGameWaitingInItsSaveIsSaidToBeInProgressWithItsScore) {
    EXPECT_EQ(DailyMenu(4711, 4711).Caption(), "Today's game in progress: 1 234 567");
    EXPECT_EQ(DailyMenu(4711, 4710).Caption(), "Today's game: not played yet");
}

TEST(DailyEntryTest, WithoutItTheEntryNeedsAConnectionAndOpensNothing) {
    DailyMenu d(std::nullopt);
    EXPECT_EQ(d.Caption(), "The daily game needs a connection");
    d.menu->Tap("DailyButton");
    // A second of frames gives a wrongly started scene change time to show up in the calls.
    d.menu->f.StepSeconds(1);
    EXPECT_TRUE(d.menu->f.Calls().empty());
    EXPECT_FALSE(d.menu->f.gameEngine.DailySeed());
}

}  // namespace
}  // namespace kolbrisk::shell
