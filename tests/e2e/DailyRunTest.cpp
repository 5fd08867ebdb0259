// The day's game in the whole app, in an offscreen window against loopback services: the menu
// offers today's game, the board names the day, the first game to end takes its place among the
// day's games, PLAY on its panel offers the same board as practice, and the menu then tells the
// day's result with its place.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "AppPlayer.h"
#include "ScriptedAppRun.h"
#include "engine/Http.h"
#include "engine/Log.h"
#include "engine/Prefs.h"
#include "engine/Scene.h"
#include "engine/Storage.h"
#include "engine/UtcClock.h"
#include "engine/World.h"
#include "engine/sdl/SdlApp.h"
#include "scenes/AppScenes.h"
#include "scores/ScoreSender.h"
#include "shell/DailyGame.h"
#include "support/TempFolder.h"
#include "support/TestHttpServer.h"

namespace kolbrisk::test {
namespace {

// A guard against a run that never ends, not a timing check: the script takes about 30 s.
constexpr int64_t MAX_FRAMES = 60 * 60 * 3;

TEST(DailyRunTest, TheDaysGameSaysWhatItIsAndItsFirstEndIsTheResult) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_RENDER_DRIVER", "software", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    engine::LogCapture log;
    const std::string today = shell::DailyGame::DayOf(engine::SystemUtcNow());
    TestHttpServer server;
    server.Answer("/daily/" + today, {.body = R"({"day": ")" + today + R"(", "seed": 20261225})"});
    server.Answer(scores::ScoreSender::PATH,
                  {.body = R"({"comparison24h": {"higherThanPercent": 40.2},)"
                           R"( "comparison7d": {"higherThanPercent": 12},)"
                           R"( "comparison28d": {"higherThanPercent": 3.5}, "shareId": "Ab3",)"
                           R"( "daily": {"day": ")" +
                           today + R"(", "position": 3, "count": 9}})"});
    for (const char* path : {"/start", "/event", "/playing"}) {
        server.Answer(path, {.body = "ok"});
    }
    server.Answer("/init", {.body = "abc12320240101"});
    server.Answer("/isg", {.body = "Y"});
    TempFolder data;
    TempFolder shots;

    ScriptedAppRun run(data.Path(), server.BaseUrl(), shots.Path());
    run.player.dailyOnly = true;
    AppPlayer& player = run.player;
    EXPECT_EQ(run.Run(MAX_FRAMES), 0);
    EXPECT_EQ(player.failure, "");
    EXPECT_TRUE(player.finished) << "the run ended before the script did";
    EXPECT_EQ(log.Lines(), std::vector<std::string>{});
    const std::string day = shell::DailyGame::DayCaption(today);
    EXPECT_EQ(player.dailySaid, (std::vector<std::pair<std::string, std::string>>{
                                    {"menu", "Today's game: not played yet"},
                                    {"board", "DAILY \u00b7 " + day},
                                    {"over-title", "DAILY \u00b7 3rd of 9"},
                                    {"over-play", "PRACTICE"},
                                    {"practice", "DAILY PRACTICE \u00b7 " + day},
                                    {"menu-after", "Today 40 \u00b7 3rd of 9"},
                                }));
    for (const AppPlayer::Shot& shot : player.shots) {
        EXPECT_GT(std::filesystem::file_size(shot.path), 1000u) << shot.stage;
    }
}

}  // namespace
}  // namespace kolbrisk::test
