// The whole app in an offscreen window, played through SDL's event queue: the consent question
// on the main menu, the tutorial, a game to its game over against loopback services (its first
// moves shown by hints, three more hints earned with a video once none are left), the global
// rankings closed past an advert, sharing, a new game from the game-over panel, and out through
// the main menu's back key. The run must end by itself, cleanly, with
// nothing in the log, and leave a real picture of every stage.
#include <gtest/gtest.h>

#include <SDL.h>

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#include <stb_image.h>  // reads the screenshots back, from libstb-dev

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "AppPlayer.h"
#include "ScriptedAppRun.h"
#include "engine/Http.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/Prefs.h"
#include "engine/Scene.h"
#include "engine/Storage.h"
#include "engine/World.h"
#include "engine/sdl/SdlApp.h"
#include "scenes/AppScenes.h"
#include "scores/ScoreSender.h"
#include "support/TempFolder.h"
#include "support/TestHttpServer.h"

namespace kolbrisk::test {
namespace {

// Four times the frames a run takes (about 4000, a minute of game time); a guard against a run
// that never ends, not a timing check.
constexpr int64_t MAX_FRAMES = 60 * 60 * 5;

const char* RANK_ANSWER =
    R"({"comparison24h": {"higherThan": 81, "lowerThan": 120, "higherThanPercent": 40.2,)"
    R"( "lowerThanPercent": 59.8}, "comparison7d": {"higherThanPercent": 12},)"
    R"( "comparison28d": {"higherThanPercent": 3.5},)"
    R"( "scoreDistribution24h": [{"label": "0 - 99", "percent": "21.4"},)"
    R"( {"label": "100 - 199", "percent": "33.0"}, {"label": "200 - 499", "percent": "30.1"},)"
    R"( {"label": "500 - 999", "percent": "15.5"}],)"
    R"( "numberDistribution24h": [{"label": "4", "percent": "18.2"},)"
    R"( {"label": "5", "percent": "47.3"}, {"label": "6", "percent": "29.0"},)"
    R"( {"label": "7", "percent": "5.5"}], "shareId": "Ab3"})";

// The four services on one loopback peer: every request is answered as the real services would.
void AnswerAsTheServices(TestHttpServer& server) {
    server.Answer(scores::ScoreSender::PATH, {.body = RANK_ANSWER});
    server.Answer("/init", {.body = "abc12320240101"});
    server.Answer("/start", {.body = "ok"});
    server.Answer("/event", {.body = "ok"});
    server.Answer("/playing", {.body = "ok"});
    server.Answer("/isg", {.body = "Y"});  // adverts need the player's consent
    server.Answer("/share", {.body = R"({"url": "s/Ab3"})"});
}

struct Picture {
    int width = 0;
    int height = 0;
    std::vector<unsigned char> rgba;
};

Picture ReadPng(const std::filesystem::path& path) {
    Picture picture;
    int channels = 0;
    unsigned char* data =
        stbi_load(path.string().c_str(), &picture.width, &picture.height, &channels, 4);
    if (data) {
        picture.rgba.assign(data, data + static_cast<size_t>(picture.width) * picture.height * 4);
        stbi_image_free(data);
    }
    return picture;
}

size_t DistinctColours(const Picture& picture) {
    std::set<uint32_t> colours;
    for (size_t i = 0; i + 3 < picture.rgba.size(); i += 4) {
        colours.insert(static_cast<uint32_t>(picture.rgba[i]) << 16 |
                       static_cast<uint32_t>(picture.rgba[i + 1]) << 8 | picture.rgba[i + 2]);
    }
    return colours.size();
}

// Pixels of the picture inside a square of half-side `half` around `centre` (screen pixels,
// origin lower left) that `match` accepts, and the number of pixels looked at.
template <class F>
std::pair<int, int> CountPixels(const Picture& picture, engine::Vec2 centre, float half,
                                F&& match) {
    int matched = 0;
    int seen = 0;
    for (int y = static_cast<int>(centre.y - half); y <= static_cast<int>(centre.y + half); ++y) {
        for (int x = static_cast<int>(centre.x - half); x <= static_cast<int>(centre.x + half);
             ++x) {
            const int row = picture.height - 1 - y;
            if (x < 0 || row < 0 || x >= picture.width || row >= picture.height) {
                continue;
            }
            const unsigned char* p = &picture.rgba[(static_cast<size_t>(row) * picture.width + x) * 4];
            ++seen;
            matched += match(p) ? 1 : 0;
        }
    }
    return {matched, seen};
}

bool Near(const unsigned char* pixel, engine::Color c, int tolerance) {
    const float channels[] = {c.r, c.g, c.b};
    for (int i = 0; i < 3; ++i) {
        if (std::abs(pixel[i] - static_cast<int>(std::lround(channels[i] * 255))) > tolerance) {
            return false;
        }
    }
    return true;
}

// The usage events the statistics service received, in order, as "name" or "name:value".
std::vector<std::string> EventNames(const TestHttpServer& server) {
    std::vector<std::string> names;
    for (const ReceivedRequest& request : server.Requests()) {
        if (request.path != "/event") {
            continue;
        }
        const auto field = [&](const std::string& key) -> std::string {
            const std::string query = "&" + request.query + "&";
            const size_t at = query.find("&" + key + "=");
            if (at == std::string::npos) {
                return "";
            }
            const size_t from = at + key.size() + 2;
            return query.substr(from, query.find('&', from) - from);
        };
        const std::string value = field("pv1");
        names.push_back(field("n") + (value.empty() ? "" : ":" + value));
    }
    return names;
}

TEST(AppRunTest, ConsentTutorialGameOverRankingsShareNewGameAndQuitWithTheBackKey) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_RENDER_DRIVER", "software", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    engine::LogCapture log;
    TestHttpServer server;
    AnswerAsTheServices(server);
    TempFolder data;  // a fresh player: the first game is the tutorial
    TempFolder shots;

    ScriptedAppRun run(data.Path(), server.BaseUrl(), shots.Path());
    AppPlayer& player = run.player;
    EXPECT_EQ(run.Run(MAX_FRAMES), 0);
    EXPECT_EQ(player.failure, "");
    EXPECT_TRUE(player.finished) << "the run ended before the script did";
    EXPECT_GT(player.movesPlayed, AppPlayer::SCORING_MOVES);
    EXPECT_EQ(player.hintsAfterVideo, 3);
    EXPECT_EQ(player.shownShares, (std::vector<std::string>{"40.2 %", "12 %", "3.5 %"}));
    EXPECT_EQ(log.Lines(), std::vector<std::string>{});

    // Every stage was drawn: a full-size picture with real content, different from the last.
    std::vector<std::string> stages;
    Picture previous;
    for (const AppPlayer::Shot& shot : player.shots) {
        // Which captions the first real moves bring depends on the game's seed; a caption
        // stays on the board into the next stage, which is compared with the one before it.
        const bool caption = shot.stage.rfind("caption-", 0) == 0;
        if (!caption) {
            stages.push_back(shot.stage);
        }
        const Picture picture = ReadPng(shot.path);
        ASSERT_FALSE(picture.rgba.empty()) << shot.path;
        const bool landscape = shot.stage == "landscape";
        EXPECT_EQ(picture.width, landscape ? 854 : 480) << shot.stage;
        EXPECT_EQ(picture.height, landscape ? 480 : 854) << shot.stage;
        EXPECT_GT(DistinctColours(picture), 50u) << shot.stage;
        EXPECT_NE(picture.rgba, previous.rgba) << shot.stage << " looks like the stage before";
        if (!caption) {
            previous = picture;
        }
    }
    EXPECT_EQ(stages, (std::vector<std::string>{
                          "consent", "menu", "settings", "about", "tutorial", "hint",
                          "game", "no-hints", "video", "hint-reward", "drag", "landscape",
                          "upright-again", "game-over", "rankings", "advert", "shared", "new-game",
                          "game-menu", "restart-dialog"}));

    // Held over another tile, the dragged tile covers that tile's number: around the covered
    // cell's centre only the dragged tile's own colour shows, and its own number is drawn.
    ASSERT_TRUE(player.dragShot.has_value());
    const AppPlayer::DragShot& drag = *player.dragShot;
    const auto shot = std::find_if(player.shots.begin(), player.shots.end(),
                                   [](const AppPlayer::Shot& s) { return s.stage == "drag"; });
    ASSERT_NE(shot, player.shots.end());
    const Picture dragPicture = ReadPng(shot->path);
    const float half = 0.12f * drag.cellPixels;
    const auto [foreign, looked] =
        CountPixels(dragPicture, drag.coveredCentre, half,
                    [&](const unsigned char* p) { return !Near(p, drag.draggedColour, 12); });
    EXPECT_GT(looked, 100);
    EXPECT_EQ(foreign, 0) << "of " << looked
                          << " pixels over the covered cell's centre show something other than "
                             "the dragged tile";
    const auto [ink, inkLooked] = CountPixels(dragPicture, drag.draggedCentre, 0.2f * drag.cellPixels,
                                              [&](const unsigned char* p) {
                                                  return Near(p, drag.numberColour, 40);
                                              });
    EXPECT_GT(ink, 10) << "of " << inkLooked << ": the dragged tile's own number";

    // Turned to landscape in the middle of a game, the header stays whole on the screen, beside
    // a board of nearly the window's height; turned back, it is exactly where it was.
    ASSERT_TRUE(player.resizeCheck.has_value());
    const AppPlayer::ResizeCheck& resize = *player.resizeCheck;
    const engine::Rect& h = resize.landscape;
    const engine::Rect& board = resize.landscapeBoard;
    EXPECT_GE(h.x, 0);
    EXPECT_GE(h.y, 0);
    EXPECT_LE(h.x + h.width, 854.5f);
    EXPECT_LE(h.y + h.height, 480.5f);
    EXPECT_NEAR(h.y + h.height, board.y + board.height, 1.5f) << "level with the board's top";
    EXPECT_GE(h.x, board.x + board.width) << "beside the board";
    EXPECT_GE(board.width / 6, 44) << "cells of a readable size";
    EXPECT_NEAR(resize.after.x, resize.before.x, 1);
    EXPECT_NEAR(resize.after.y, resize.before.y, 1);
    EXPECT_NEAR(resize.after.width, resize.before.width, 1);
    EXPECT_NEAR(resize.after.height, resize.before.height, 1);

    EXPECT_TRUE(player.backClosedTheDialog)
        << "the back key on the restart question must close it and open nothing";

    // The finished game reached the score service, and the play reached the statistics.
    const std::vector<ReceivedRequest> requests = server.Requests();
    EXPECT_EQ(std::count_if(requests.begin(), requests.end(),
                            [](const ReceivedRequest& r) {
                                return r.method == "PUT" && r.path == scores::ScoreSender::PATH;
                            }),
              1);
    // The whole session's usage events, in the order the player caused them; the game's score
    // varies from run to run, so only its presence is compared.
    std::vector<std::string> events = EventNames(server);
    for (std::string& e : events) {
        if (e.rfind("game_over:", 0) == 0 && std::stoi(e.substr(10)) > 0) {
            e = "game_over";
        }
    }
    EXPECT_EQ(events,
              (std::vector<std::string>{
                  "start:" + run.sdl().platform().Version(), "ad_consent", "ad_consent_p", "ad_p",
                  "tutorial_swapped:1", "tutorial_swapped:2", "tutorial_swapped:3",
                  "tutorial_finished", "ad_rewarded", "rewarded_hints", "game_over",
                  "show_global_rankings", "ad_interstitial:global", "share_start", "share"}));
}

}  // namespace
}  // namespace kolbrisk::test
